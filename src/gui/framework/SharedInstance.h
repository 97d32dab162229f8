#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The one object of type T that every holder shares: made on the first request, destroyed when
// the last holder lets go, and made afresh on the next request after that (so a plug-in
// unloaded and loaded again in one host process starts clean).
template <typename T>
std::shared_ptr<T> getSharedInstance()
{
    static juce::SpinLock lock;
    static std::weak_ptr<T> instance;

    const juce::SpinLock::ScopedLockType scopedLock (lock);

    if (auto existing = instance.lock())
        return existing;

    auto created = std::make_shared<T>();
    instance = created;
    return created;
}
