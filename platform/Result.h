#pragma once
// Value or error: how every operation that can fail reports it, in every layer (no Qt).
//
//   Result<PackageImage> image = InspectPackage(bytes);
//   if (!image) for (const Problem& p : image.Error().Problems()) ...;
//   else Use(*image);
//
// An operation whose failure the program's rules answer with a fixed silent result (a missing
// setting reads as its default, an unreadable package is skipped) returns that result instead.
// The one exception to this type is the framework's graphics error: `TDib` throws `TXGdi`, as
// the framework it stands for does, and its callers catch it there.
#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lampstep {

// One thing wrong, with the line of the text it concerns (0: no line).
struct Problem {
    std::size_t line = 0;
    std::string message;
    friend bool operator==(const Problem&, const Problem&) = default;
};

// Why an operation failed: one problem or more, in the order found.
class Error {
public:
    explicit Error(std::string message) : problems_{Problem{0, std::move(message)}} {}
    Error(std::size_t line, std::string message) : problems_{Problem{line, std::move(message)}} {}
    explicit Error(std::vector<Problem> problems) : problems_(std::move(problems)) {}

    const std::vector<Problem>& Problems() const { return problems_; }
    // The first problem's message: enough where there is only ever one.
    const std::string& Message() const { return problems_.front().message; }

private:
    std::vector<Problem> problems_;  // never empty when made with a message
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(lampstep::Error error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return std::get<0>(state_); }
    const T& Value() const& { return std::get<0>(state_); }
    T&& Value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T&& operator*() && { return std::move(*this).Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    const lampstep::Error& Error() const { return std::get<1>(state_); }

private:
    std::variant<T, lampstep::Error> state_;
};

// Success without a value: `return {};`
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(lampstep::Error error) : error_(std::move(error)), failed_(true) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const lampstep::Error& Error() const { return error_; }

private:
    lampstep::Error error_{std::vector<Problem>{}};
    bool failed_ = false;
};

}  // namespace lampstep
