#pragma once
// The outcome of a step of our host (opening or saving a drawing, writing a picture, loading a
// module): the value the step made, or the failure that kept it from making one, with a message
// for the user. In the manner of std::expected: a Result is tested before its value is taken,
// and [[nodiscard]] makes a failure that nobody looks at a compile error.
//
//     Result<std::unique_ptr<DrawingDatabase>> opened = openDrawing(path);
//     if (!opened) {
//         report(opened.error());   // "cannot open "a.dxf": ..."
//     }
//     use(**opened);
//
// Result<void> is the outcome of a step that makes nothing: success, or a failure. Taking the
// value of a failure, or the error of a success, is a fault of the caller (it throws).

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace fennimar {

// Why a step failed, in words for the user.
struct Failure {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
  public:
    // Implicit, as std::expected's: a step returns its value, or Failure{"why"}.
    // cppcheck-suppress noExplicitConstructor
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT
    // cppcheck-suppress noExplicitConstructor
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

    [[nodiscard]] bool hasValue() const { return state_.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    [[nodiscard]] T& value() & { return std::get<0>(state_); }
    [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
    [[nodiscard]] T& operator*() & { return value(); }
    [[nodiscard]] const T& operator*() const& { return value(); }
    [[nodiscard]] T* operator->() { return &value(); }
    [[nodiscard]] const T* operator->() const { return &value(); }

    // The failure's message.
    [[nodiscard]] const std::string& error() const { return std::get<1>(state_).message; }

  private:
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    // Success.
    Result() = default;
    // cppcheck-suppress noExplicitConstructor
    Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT

    [[nodiscard]] bool hasValue() const { return !failure_.has_value(); }
    explicit operator bool() const { return hasValue(); }

    // The failure's message.
    [[nodiscard]] const std::string& error() const { return failure_.value().message; }

  private:
    std::optional<Failure> failure_;
};

}  // namespace fennimar
