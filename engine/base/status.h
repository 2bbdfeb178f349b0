/*
 * Carries success or an error message as a return value that the compiler warns about when it is
 * ignored. In a Status the flag decides, so an error with an empty message is still a failure. A
 * Result holds a value or a Status, and isOk must be checked before value or take, which read the
 * optional unchecked.
 */
#pragma once
// Errors as values for the engine's fallible calls (files, plists, storage, HTTP).

#include <optional>
#include <string>
#include <utility>

namespace eng {

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status ok() { return Status(); }
    static Status error(std::string message) { return Status(std::move(message)); }
    bool isOk() const { return !m_failed; }
    const std::string& message() const { return m_message; }

private:
    explicit Status(std::string message) : m_failed(true), m_message(std::move(message)) {}
    bool m_failed = false;
    std::string m_message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}          // NOLINT: implicit on purpose
    // Meant for failures: even an ok status gives a Result without a value, whose isOk is false.
    Result(Status status) : m_status(std::move(status)) {}  // NOLINT
    bool isOk() const { return m_value.has_value(); }
    const Status& status() const { return m_status; }
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    T take() { return std::move(*m_value); }

private:
    std::optional<T> m_value;
    Status m_status;
};

}  // namespace eng
