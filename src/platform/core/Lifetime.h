// Owner tokens. Every listener, tween, delayed call and transfer that calls
// back into an object is tied to that object's Lifetime; when the owner is
// cleaned (reset()) or destroyed, everything tied to it is dropped and never
// calls back again.
#pragma once

#include <memory>

namespace platform {

class Lifetime {
public:
    using Token = std::weak_ptr<void>;

    Lifetime() : alive_(std::make_shared<char>(0)) {}
    ~Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // The token to hand to dispatchers, clocks and transfers.
    Token token() const { return alive_; }
    // Drops everything tied so far; later ties use a fresh token.
    void reset() { alive_ = std::make_shared<char>(0); }

    // The owner of the few things that live as long as the program: the
    // application's own listeners and calls. It is never reset, so whatever
    // is tied to it must only reach objects that live for the whole run.
    static const Lifetime& wholeRun() {
        static const Lifetime run;
        return run;
    }

private:
    std::shared_ptr<void> alive_;
};

// True while the owner of the token is alive. A default (never tied) token
// counts as always alive: the thing is owned by nobody in particular.
inline bool tokenAlive(const Lifetime::Token& t, bool tied) { return !tied || !t.expired(); }

}  // namespace platform
