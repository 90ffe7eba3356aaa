// Names back to back in one byte buffer, with where each one ends: a name
// costs its bytes and four more, and a list of a million grows as two blocks
// instead of a million. The renaming pass lists a folder into one, changes
// the names in place, keeps the rows it reports, and hands the list on
// whole, so the window's list takes it over without a copy.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velmora::engine {

class NameList {
public:
    NameList() = default;
    ~NameList();
    NameList(NameList&& other) noexcept;
    NameList& operator=(NameList&& other) noexcept;
    NameList(const NameList&) = delete;
    NameList& operator=(const NameList&) = delete;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The name at `i`, counted from 0; valid until the list changes.
    std::string_view name(std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return {bytes_ + begin, ends_[i] - begin};
    }
    std::string_view operator[](std::size_t i) const { return name(i); }

    // Overwrites the name at `i` with as many bytes, as a case map does. A
    // name of another length would spill into the next one: it is refused
    // (false, the list unchanged), and a debug build stops there.
    [[nodiscard]] bool overwrite(std::size_t i, std::string_view sameLength) {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        if (sameLength.size() != ends_[i] - begin) {
            assert(!"NameList::overwrite needs a name of the same length");
            return false;
        }
        if (!sameLength.empty())
            std::memcpy(bytes_ + begin, sameLength.data(), sameLength.size());
        return true;
    }

    // Throws std::length_error past 4 GiB of names.
    void append(std::string_view name) {
        // Once per listed file: growing is the rare case.
        if (count_ == endCapacity_ || name.size() > byteCapacity_ - byteCount_ ||
            name.size() > kMaxBytes - byteCount_) {
            appendGrowing(name);
            return;
        }
        if (!name.empty())
            std::memcpy(bytes_ + byteCount_, name.data(), name.size());
        byteCount_ += name.size();
        ends_[count_++] = static_cast<std::uint32_t>(byteCount_);
    }
    void append(const NameList& names);

    // Keeps the names for which keep(i) is true, in their order, in place.
    template <class Keep> void keepIf(Keep keep) {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            const std::uint32_t end = ends_[i];
            if (keep(i)) {
                if (to != from)
                    std::memmove(bytes_ + to, bytes_ + from, end - from);
                to += end - from;
                ends_[kept++] = to;
            }
            from = end;
        }
        count_ = kept;
        byteCount_ = to;
    }

    // Empties the list and gives its memory back.
    void clear();

private:
    static constexpr std::size_t kMaxBytes = UINT32_MAX;

    void appendGrowing(std::string_view name);

    char* bytes_ = nullptr;
    std::size_t byteCount_ = 0;
    std::size_t byteCapacity_ = 0;
    std::uint32_t* ends_ = nullptr;
    std::size_t count_ = 0;
    std::size_t endCapacity_ = 0;
};

} // namespace velmora::engine
