#pragma once
// Fixed-size array with inclusive bounds, indexed as the game's tables are
// (array[0..100], array[1..10]). A bad index throws instead of corrupting
// memory, so a fault in data or code becomes a reported error.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace mf {

struct IndexError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

[[noreturn]] void throwIndexError(long long index, long long lo, long long hi);

template <typename T, long long Lo, long long Hi>
class DArray {
    static_assert(Hi >= Lo);

public:
    static constexpr long long low = Lo;
    static constexpr long long high = Hi;
    static constexpr std::size_t count = std::size_t(Hi - Lo + 1);

    T& operator[](long long i)
    {
        if (i < Lo || i > Hi)
            throwIndexError(i, Lo, Hi);
        return a_[std::size_t(i - Lo)];
    }
    const T& operator[](long long i) const
    {
        if (i < Lo || i > Hi)
            throwIndexError(i, Lo, Hi);
        return a_[std::size_t(i - Lo)];
    }
    static constexpr bool inRange(long long i) { return i >= Lo && i <= Hi; }
    void fill(const T& v) { a_.fill(v); }
    auto begin() { return a_.begin(); }
    auto end() { return a_.end(); }
    auto begin() const { return a_.begin(); }
    auto end() const { return a_.end(); }
    bool operator==(const DArray&) const = default;

private:
    std::array<T, count> a_{};
};

} // namespace mf
