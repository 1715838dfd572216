#pragma once

#include <utility>

// Puts a variable back to the value it had when the guard was made, on every
// way out of the scope (an exception included).
template <typename T> class TRestore {
public:
    explicit TRestore(T& Variable) : FVariable(Variable), FSaved(Variable) { }
    TRestore(T& Variable, T NewValue)
        : FVariable(Variable), FSaved(std::exchange(Variable, std::move(NewValue)))
    { }
    ~TRestore() { FVariable = std::move(FSaved); }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& FVariable;
    T FSaved;
};
