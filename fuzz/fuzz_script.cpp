// The developer's input script reader.
#include <sstream>
#include <vector>

#include "FuzzSupport.h"
#include "devtools/ScriptReader.h"

// Wraps the input in a string stream and parses it into a command list that is dropped on return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataFolder();
    std::istringstream in{std::string(fuzz::Text(data, size))};
    std::vector<ScriptCommand> commands;
    ParseScript(in, "fuzz", commands);
    return 0;
}
