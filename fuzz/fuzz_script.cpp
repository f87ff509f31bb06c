// libFuzzer's entry for the script reader.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bowman::Fuzz::Setup();
    Bowman::Fuzz::ReadScript({data, size});
    return 0;
}
