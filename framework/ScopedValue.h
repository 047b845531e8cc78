#pragma once
// Sets a variable for the rest of a scope and puts its earlier value back when
// the scope ends, on every exit: return, break, or an exception.
//
//     ScopedValue<BOOL> applying(m_bApplyingLayout, TRUE);
//
// Used for process-wide flags a step raises while it runs (a layout being
// applied, menus shown whole) and by test fixtures that set a global for
// every test: the next code or test finds the value as it was.  Guards nest:
// inner ones restore first, so the outermost value always comes back.
#include <utility>

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value) : m_variable(variable), m_saved(variable)
    {
        m_variable = std::move(value);
    }
    // Only remembers the value, for a scope that changes it itself.
    explicit ScopedValue(T& variable) : m_variable(variable), m_saved(variable) {}
    ~ScopedValue() { m_variable = std::move(m_saved); }

    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

    const T& Saved() const { return m_saved; }

private:
    T& m_variable;
    T m_saved;
};
