// The rows of the list of renamed files, held lean for lists of a million:
// every name in one byte buffer plus where each ends, so a row costs its
// name's bytes and four more. Row numbers are not stored: row i (from 0)
// shows number i + 1. Names stay the bytes the pass reported; each face
// turns one into text only when that row is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::forms {

class ListRows {
public:
    ListRows() = default;
    ~ListRows();
    ListRows(ListRows&& other) noexcept;
    ListRows& operator=(ListRows&& other) noexcept;
    ListRows(const ListRows&) = delete;
    ListRows& operator=(const ListRows&) = delete;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The name of row `row`, counted from 0; valid until the rows change.
    std::string_view name(std::size_t row) const;

    void append(std::string_view name);
    void append(const ListRows& rows);
    // Empties the rows and gives their memory back.
    void clear();

private:
    char* bytes_ = nullptr;
    std::size_t byteCount_ = 0;
    std::size_t byteCapacity_ = 0;
    std::uint32_t* ends_ = nullptr;
    std::size_t count_ = 0;
    std::size_t endCapacity_ = 0;
};

} // namespace velmora::forms
