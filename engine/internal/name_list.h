// A folder's names back to back in one buffer: two allocations that grow for
// a whole folder instead of one per name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::engine {

class NameList {
public:
    void add(std::string_view name) {
        bytes_.append(name);
        ends_.push_back(bytes_.size());
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }

    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return {bytes_.data() + begin, ends_[i] - begin};
    }

    // All bytes at once, to be changed in place without changing a length.
    std::string& bytes() { return bytes_; }

    void clear() {
        bytes_.clear();
        ends_.clear();
    }

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
};

} // namespace velmora::engine
