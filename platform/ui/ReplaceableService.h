#pragma once

#include <utility>

// A desktop service that tests replace with a scripted one: the service set,
// or else Default, made when first asked for.
template <class TService, class TDefault> class TReplaceableService {
public:
    // nullptr restores Default. Returns the previous one.
    static TService* Set(TService* Service) { return std::exchange(FCurrent, Service); }
    static TService& Get()
    {
        static TDefault Default;
        return FCurrent ? *FCurrent : Default;
    }

private:
    static inline TService* FCurrent = nullptr;
};
