// A move-only owner of one resource. Traits say what the resource is:
//   using Handle = ...;
//   static Handle Invalid();          // the value held when nothing is
//   static bool IsValid(Handle h);    // every "none" value of the kind
//   static void Close(Handle h);      // called once, for a valid handle
#pragma once

#include <cstddef>
#include <utility>

namespace lm {

template <typename Traits>
class ScopedHandle {
  public:
    using Handle = typename Traits::Handle;

    ScopedHandle() : handle_(Traits::Invalid()) {}
    explicit ScopedHandle(Handle h) : handle_(h) {}
    ~ScopedHandle() { Reset(); }

    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Take()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) Reset(other.Take());
        return *this;
    }

    bool IsValid() const { return Traits::IsValid(handle_); }
    Handle Get() const { return handle_; }

    // Closes what is held and holds h instead.
    void Reset(Handle h = Traits::Invalid()) {
        if (Traits::IsValid(handle_)) Traits::Close(handle_);
        handle_ = h;
    }

    // Gives up ownership without closing.
    Handle Take() {
        Handle h = handle_;
        handle_ = Traits::Invalid();
        return h;
    }

  private:
    Handle handle_;
};

struct HeapBlockTraits {
    using Handle = void*;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h);
};

// A heap block from HeapAllocate, freed when the owner goes.
class HeapBuffer {
  public:
    HeapBuffer() = default;
    // Returns 0 and holds a new block of size bytes (freeing any earlier one),
    // or 1 when none can be had (the earlier block is kept).
    int Allocate(std::size_t size, bool zeroed = false);
    char* Data() const { return static_cast<char*>(block_.Get()); }
    std::size_t Size() const { return size_; }
    void Release() {
        block_.Reset();
        size_ = 0;
    }

  private:
    ScopedHandle<HeapBlockTraits> block_;
    std::size_t size_ = 0;
};

}  // namespace lm
