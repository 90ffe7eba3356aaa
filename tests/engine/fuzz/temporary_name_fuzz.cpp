// The temporary-name maker and parser, and the set-aside name, on any bytes.
#include "engine/internal/temporary_name.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// A name a file in one folder can have, written out apart from the engine.
bool validName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.size() <= 255 &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto process = input.ConsumeIntegral<std::uint32_t>();
    const auto attempt = input.ConsumeIntegral<std::uint32_t>();
    const bool lowerMode = input.ConsumeBool();
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    // Whatever the parser accepts carries a name a file can have.
    if (const auto parsed = velmora::engine::parseTemporaryName(bytes)) {
        check(validName(parsed->oldName));
    }

    // What the maker makes parses back to what it was given, and fits.
    if (const auto made = velmora::engine::temporaryName(bytes, lowerMode, process, attempt)) {
        check(made->size() <= 255);
        check(made->rfind(".~velmora-", 0) == 0);
        const auto back = velmora::engine::parseTemporaryName(*made);
        check(back.has_value() == validName(bytes));
        if (back) {
            check(back->oldName == bytes);
            check(back->lowerMode == lowerMode);
        }
    }

    // A set-aside name is visible, fits, is no temporary name, and stays in
    // the folder when the old name did.
    if (validName(bytes)) {
        for (const int copy : {1, 2, 20}) {
            const std::string aside = velmora::engine::setAsideName(bytes, "name taken", copy);
            check(validName(aside));
            check(aside.front() != '.');
            check(!velmora::engine::parseTemporaryName(aside));
        }
    }
    return 0;
}
