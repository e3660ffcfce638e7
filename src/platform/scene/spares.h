#pragma once
// Working objects kept for reuse while a burst of work runs (start-up's
// picture decoding), where fresh ones would cost a page fault for every page
// they touch. Outside a burst, a lease's object goes with the lease.
#include <memory>
#include <mutex>
#include <vector>

namespace mf::scene {

template <typename T>
class Spares {
public:
    class Lease {
    public:
        explicit Lease(Spares& s) : spares_(s), obj_(s.take())
        {
            if (!obj_)
                obj_ = std::make_unique<T>();
        }
        ~Lease() { spares_.give(std::move(obj_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        T& operator*() { return *obj_; }
        T* operator->() { return obj_.get(); }

    private:
        Spares& spares_;
        std::unique_ptr<T> obj_;
    };

    // On: objects given back are kept. Off: the kept ones are freed.
    void keep(bool on)
    {
        std::vector<std::unique_ptr<T>> gone;
        std::lock_guard lock(mutex_);
        keep_ = on;
        if (!on)
            gone.swap(spare_);
    }

private:
    std::unique_ptr<T> take()
    {
        std::lock_guard lock(mutex_);
        if (spare_.empty())
            return nullptr;
        std::unique_ptr<T> p = std::move(spare_.back());
        spare_.pop_back();
        return p;
    }
    void give(std::unique_ptr<T> p)
    {
        std::unique_ptr<T> dropped;
        std::lock_guard lock(mutex_);
        if (keep_)
            spare_.push_back(std::move(p));
        else
            dropped = std::move(p);
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<T>> spare_;
    bool keep_ = false;
};

} // namespace mf::scene
