// Runs an action when the scope that holds it ends, by a return or by an exception: a flag put
// back, a window freed, a setting restored. Release() drops the action.
#pragma once

#include <utility>

template <class Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : FAction(std::move(action)) {}
    ~ScopeExit() {
        if (FActive) FAction();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void Release() { FActive = false; }

private:
    Action FAction;
    bool FActive = true;
};
