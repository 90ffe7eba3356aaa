// Many short names in one buffer: one allocation for a whole folder instead
// of one per name.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace velmora::engine {

// A buffer that grows with realloc, which for large blocks remaps pages
// instead of copying them: a folder's worth of names is written once, and
// untouched capacity costs no page faults.
template <class T> class GrowingArray {
public:
    GrowingArray() = default;
    ~GrowingArray() { std::free(data_); }
    GrowingArray(const GrowingArray&) = delete;
    GrowingArray& operator=(const GrowingArray&) = delete;
    GrowingArray(GrowingArray&& other) noexcept
        : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
        other.data_ = nullptr;
        other.size_ = other.capacity_ = 0;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }

    void append(const T* items, std::size_t count) {
        if (size_ + count > capacity_)
            grow(size_ + count);
        std::memcpy(data_ + size_, items, count * sizeof(T));
        size_ += count;
    }

private:
    void grow(std::size_t needed) {
        std::size_t capacity = capacity_ == 0 ? 4096 / sizeof(T) : capacity_ * 2;
        while (capacity < needed)
            capacity *= 2;
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (grown == nullptr)
            throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

class NameList {
public:
    void add(std::string_view name) {
        bytes_.append(name.data(), name.size());
        const auto end = static_cast<std::uint32_t>(bytes_.size());
        ends_.append(&end, 1);
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.size() == 0; }

    std::string_view operator[](std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends_.data()[i - 1];
        return {bytes_.data() + begin, ends_.data()[i] - begin};
    }

    // The bytes of name i, to be changed in place (same length).
    char* bytesOf(std::size_t i) { return bytes_.data() + (i == 0 ? 0 : ends_.data()[i - 1]); }

private:
    GrowingArray<char> bytes_;
    GrowingArray<std::uint32_t> ends_;
};

} // namespace velmora::engine
