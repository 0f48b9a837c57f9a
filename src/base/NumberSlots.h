// Named numbers handed to a formula evaluator again and again, by the
// positions of their variables: the positions are looked up by name once per
// layout of the evaluator. Equal layouts hold the same names in the same
// positions, whichever evaluator they belong to, so one set of positions
// serves every evaluator of that layout.
#pragma once

#include "Qelkaava.h"

#include <array>
#include <cstddef>
#include <cstdint>

template <std::size_t N>
class NumberSlots {
public:
    explicit NumberSlots(const std::array<const char*, N>& names) : names_(names) {}

    // QEL_Kaava::SetNumber(names[i], values[i], decimals[i]) for each i in
    // turn.
    void Set(QEL_Kaava& v, const std::array<double, N>& values, const std::array<int, N>& decimals)
    {
        if (layout_ != 0 && v.Layout() == layout_) {
            // Every name is a variable at its position: SetNumber would set
            // it there (or refuse a value that is not finite, as this does).
            for (std::size_t i = 0; i < N; ++i)
                v.SetNumberAt(slots_[i], values[i], decimals[i]);
            return;
        }
        for (std::size_t i = 0; i < N; ++i)
            v.SetNumber(names_[i], values[i], decimals[i]);
        layout_ = v.Layout();
        for (std::size_t i = 0; i < N; ++i) {
            slots_[i] = v.VariableSlot(names_[i]);
            if (slots_[i] == QEL_Kaava::NoSlot)
                layout_ = 0;  // a name left undeclared (its value was refused)
        }
    }

private:
    std::array<const char*, N> names_;
    std::array<std::size_t, N> slots_{};
    std::uint64_t layout_ = 0;
};
