#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace tarvex {

// What kind of failure a caller may act on; most callers only show the message.
enum class FailureKind {
    Failed,   // the operation was tried and went wrong (a driver, a disk, a file)
    NotFound, // what was asked for is not there (an unknown id, a missing file)
    Refused,  // the request itself is not acceptable (bad input, a closed record, a later schema)
};

// Why an operation failed: the message shown to the user, whole, and its kind.
struct Failure
{
    QString message;
    FailureKind kind = FailureKind::Failed;
};

// The outcome of an operation that can fail: its value, or the failure that kept it from one. The core
// returns this instead of throwing; the message is the user's text as it will be shown.
template <typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {} // NOLINT: a value is a success
    Result(Failure failure)
        : m_state(std::in_place_index<1>, std::move(failure)) {} // NOLINT: so is a failure

    static Result failure(QString message, FailureKind kind = FailureKind::Failed)
    {
        return Result(Failure{std::move(message), kind});
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    // The message for the user; empty when ok().
    QString message() const { return ok() ? QString() : std::get<1>(m_state).message; }
    FailureKind kind() const { return ok() ? FailureKind::Failed : std::get<1>(m_state).kind; }
    // The failure itself, to hand on as another Result's; only when !ok().
    const Failure& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, Failure> m_state;
};

// The outcome of an operation that gives nothing back but can fail. Default-constructed: a success.
template <>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_ok(false), m_failure(std::move(failure)) {} // NOLINT: a failure converts

    static Result failure(QString message, FailureKind kind = FailureKind::Failed)
    {
        return Result(Failure{std::move(message), kind});
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }

    const QString& message() const { return m_failure.message; }
    FailureKind kind() const { return m_failure.kind; }
    const Failure& error() const { return m_failure; }

private:
    bool m_ok = true;
    Failure m_failure;
};

} // namespace tarvex
