#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <span>
#include <vector>

// Memory taken from the system already zeroed: for the plan's values, 16 MB
// on the longest route. Its pages are touched only when written, and where
// the system has large pages it gives those, so that the plan costs neither
// a fill nor a page fault every 4 KiB (together a quarter of that compile).
// Small blocks come from calloc.
void* riserva_azzerata(std::size_t byte);
void libera_azzerata(void* p, std::size_t byte) noexcept;

namespace memoria_azzerata {

// A std::allocator for such memory, for vettore_azzerato alone.
// Value-initialisation is left out, since fresh memory is zero already.
template <typename T>
struct allocatore {
    using value_type = T;
    allocatore() = default;
    template <typename U>
    allocatore(const allocatore<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(riserva_azzerata(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { libera_azzerata(p, n * sizeof(T)); }
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... argomenti) {
        ::new (static_cast<void*>(p)) U(static_cast<A&&>(argomenti)...);
    }
    friend bool operator==(const allocatore&, const allocatore&) { return true; }
};

}  // namespace memoria_azzerata

// Elements in such memory. Sized only when made, and grown only by push_back:
// a std::vector sized again within memory it used before would leave old
// values where zeros belong, so none is ever sized but fresh.
template <typename T>
class vettore_azzerato {
public:
    vettore_azzerato() = default;
    // n zeros, none of them written.
    explicit vettore_azzerato(std::size_t n) : v_(n) {}

    std::size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }
    T& operator[](std::size_t i) { return v_[i]; }
    const T& operator[](std::size_t i) const { return v_[i]; }
    operator std::span<T>() { return v_; }
    operator std::span<const T>() const { return v_; }
    void push_back(const T& x) { v_.push_back(x); }
    void clear() { v_.clear(); }

    bool operator==(const vettore_azzerato&) const = default;

private:
    std::vector<T, memoria_azzerata::allocatore<T>> v_;
};
