// libFuzzer's entry for the content reader.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bowman::Fuzz::Setup();
    Bowman::Fuzz::LoadContent({data, size});
    return 0;
}
