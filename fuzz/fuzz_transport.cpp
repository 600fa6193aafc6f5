// The maps' transport text: unpacking any bytes, and packing then unpacking giving them back.
#include <cstdlib>

#include "FuzzSupport.h"
#include "_Scripts/_ForEditor/MapServerProtocol.h"
#include "_Scripts/_Utils/Zipper.h"
#include "Quillvane/QVMisc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataFolder();
    const std::string_view text = fuzz::Text(data, size);
    try {
        (void)Zipper::UnzipString(text);
    } catch (const std::exception&) {
    }
    try {
        (void)MapServerProtocol::DecodeMapData(text);
    } catch (const std::exception&) {
    }
    // Valid UTF-8 text survives the round trip unchanged.
    const std::string packed = Zipper::ZipString(text);
    std::string back;
    try {
        back = Zipper::UnzipString(packed);
    } catch (const std::exception&) {
        std::abort();  // what it packed itself must unpack
    }
    if (QVMisc::IsLatinString(text) && back != text) std::abort();
    return 0;
}
