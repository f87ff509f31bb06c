// libFuzzer's entry for the save reader.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bowman::Fuzz::Setup();
    Bowman::Fuzz::LoadSave({data, size});
    return 0;
}
