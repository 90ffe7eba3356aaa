// Which names of a folder more than one entry answers to, where the system
// looks names up ignoring case: two spellings that a case-sensitive disk
// keeps apart (a Windows view of it, Wine's Z:), a folder or a hidden file
// beside a plain one, or a name that is another entry's short (8.3) name.
// A file under such a name could not be sure to get it back once away.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora::engine::platform {

class NameTwins {
public:
    // One entry: its name and its short name, empty where it has none.
    void add(std::wstring_view name, std::wstring_view shortName);
    // Called once, after the last add.
    void finish();
    // Whether another entry than the one named so answers to `name` too.
    bool shared(std::wstring_view name) const;

private:
    // Names are kept as hashes of their folded form: a pass may meet a
    // million names. Two names meeting by chance would keep a file's name,
    // never lose one.
    static std::uint64_t key(std::wstring_view name);

    std::vector<std::uint64_t> keys_;
};

} // namespace velmora::engine::platform
