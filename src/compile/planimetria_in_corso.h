#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>

#include "model/modello.h"

// How far the plan's steps have come: every metre below the last count told
// is made in both coordinates. Told by the thread of the steps, asked by the
// one that follows them.
class avanzamento_passi {
public:
    // The metres below `metri` are made; never goes back.
    void segna(std::int64_t metri) {
        {
            const std::lock_guard<std::mutex> chiave(m_);
            if (metri <= fatti_) return;
            fatti_ = metri;
        }
        cambiato_.notify_all();
    }
    // No step will be made any more, whether or not all were.
    void chiudi() { segna(std::numeric_limits<std::int64_t>::max()); }

    // Returns once the metres below `metro` are made, or no step is left to make.
    void attendi(std::int64_t metro) const {
        std::unique_lock<std::mutex> chiave(m_);
        cambiato_.wait(chiave, [&] { return fatti_ >= metro; });
    }

private:
    mutable std::mutex m_;
    mutable std::condition_variable cambiato_;
    std::int64_t fatti_ = 0;
};

// The plan while its steps are made, for whoever follows them (compile
// writes the plan's file meanwhile). The tags are final; a value may be read
// once its metre was waited for, and never changes again. The view points
// into the model's storage, which stays where it is when the model is moved:
// it is valid while the model lives.
class planimetria_in_corso {
public:
    planimetria_in_corso(const planimetria_percorso& p, std::shared_ptr<const avanzamento_passi> avanzamento)
        : vista_(p.vista()), avanzamento_(std::move(avanzamento)) {}

    const vista_planimetria& vista() const { return vista_; }
    void attendi(std::int64_t metro) const { avanzamento_->attendi(metro); }

private:
    vista_planimetria vista_;
    std::shared_ptr<const avanzamento_passi> avanzamento_;
};

// Follows the plan while its steps are made: called once, on the compiling
// thread, as soon as the line half has taken every step down, when the steps
// are many enough to be made on a thread of their own (a long route); it
// starts its work on a thread of its own and returns.
using seguito_planimetria = std::function<void(const planimetria_in_corso&)>;
