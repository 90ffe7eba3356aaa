#include "engine/name_list.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace velmora::engine {

namespace {

// Grows a block with realloc. On Linux, glibc serves large blocks from their
// own mappings and grows them by remapping the pages rather than copying, so
// filling a million names there never holds two copies at once, and capacity
// not yet written costs no memory. Elsewhere realloc may copy.
template <class T> void reserveFor(T*& block, std::size_t& capacity, std::size_t needed) {
    if (needed <= capacity)
        return;
    std::size_t grown = capacity == 0 ? 4096 / sizeof(T) : capacity * 2;
    while (grown < needed)
        grown *= 2;
    void* moved = std::realloc(block, grown * sizeof(T));
    if (moved == nullptr)
        throw std::bad_alloc();
    block = static_cast<T*>(moved);
    capacity = grown;
}

} // namespace

NameList::~NameList() {
    clear();
}

NameList::NameList(NameList&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), byteCount_(std::exchange(other.byteCount_, 0)),
      byteCapacity_(std::exchange(other.byteCapacity_, 0)),
      ends_(std::exchange(other.ends_, nullptr)), count_(std::exchange(other.count_, 0)),
      endCapacity_(std::exchange(other.endCapacity_, 0)) {}

NameList& NameList::operator=(NameList&& other) noexcept {
    if (this != &other) {
        clear();
        bytes_ = std::exchange(other.bytes_, nullptr);
        byteCount_ = std::exchange(other.byteCount_, 0);
        byteCapacity_ = std::exchange(other.byteCapacity_, 0);
        ends_ = std::exchange(other.ends_, nullptr);
        count_ = std::exchange(other.count_, 0);
        endCapacity_ = std::exchange(other.endCapacity_, 0);
    }
    return *this;
}

void NameList::appendGrowing(std::string_view name) {
    if (name.size() > kMaxBytes - byteCount_)
        throw std::length_error("a name list's names exceed 4 GiB");
    reserveFor(bytes_, byteCapacity_, byteCount_ + name.size());
    reserveFor(ends_, endCapacity_, count_ + 1);
    if (!name.empty())
        std::memcpy(bytes_ + byteCount_, name.data(), name.size());
    byteCount_ += name.size();
    ends_[count_++] = static_cast<std::uint32_t>(byteCount_);
}

void NameList::append(const NameList& rows) {
    // Read before growing: rows may be this list.
    const std::size_t addedBytes = rows.byteCount_;
    const std::size_t addedRows = rows.count_;
    if (addedBytes > kMaxBytes - byteCount_)
        throw std::length_error("a name list's names exceed 4 GiB");
    reserveFor(bytes_, byteCapacity_, byteCount_ + addedBytes);
    reserveFor(ends_, endCapacity_, count_ + addedRows);
    if (addedBytes != 0)
        std::memcpy(bytes_ + byteCount_, rows.bytes_, addedBytes);
    for (std::size_t row = 0; row < addedRows; ++row)
        ends_[count_ + row] = static_cast<std::uint32_t>(byteCount_ + rows.ends_[row]);
    byteCount_ += addedBytes;
    count_ += addedRows;
}

void NameList::clear() {
    std::free(bytes_);
    std::free(ends_);
    bytes_ = nullptr;
    ends_ = nullptr;
    byteCount_ = byteCapacity_ = count_ = endCapacity_ = 0;
}

} // namespace velmora::engine
