/*
 * Gives each NameError a readable text through one std::error_category, which make_error_code in
 * the header pairs with the enum's number.
 */
#include "engine/platform/name_errors.h"

#include <string>

namespace velmora::engine::platform {
namespace {

class NameErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "velmora.name"; }
    std::string message(int value) const override {
        switch (static_cast<NameError>(value)) {
        case NameError::ReservedName:
            return "reserved name";
        case NameError::NotAllowed:
            return "name not allowed on Windows";
        case NameError::NotPlainFile:
            return "a link, not a plain file of this folder";
        case NameError::NotApplied:
            return "the file system did not apply the new name";
        }
        return "unknown name error";
    }
};

} // namespace

const std::error_category& nameErrorCategory() {
    // One object, made on the first call: error codes are equal only if their categories are the
    // same object, compared by address.
    static const NameErrorCategory category;
    return category;
}

} // namespace velmora::engine::platform
