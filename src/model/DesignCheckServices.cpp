#include "DesignCheckServices.h"

#include "Qelvektori.h"

DesignCheckServices DesignCheckServices::Neutral()
{
    DesignCheckServices s;
    s.HangerCapacity = [](QELPUU_data&, const Qelalkio&, Qelalkio& result, int, int, int mode, const double*,
                          const int*) {
        if (mode != 2)
            return;
        for (std::size_t i = 0; i < 2 && i < result.reals.size(); ++i)
            result.reals[i] = 0.0;
    };
    s.HolePlacementRules = [](QELPUU_data&, CSVTiedosto*, int, const Qelalkio*) { return 0; };
    s.CuttingPlacementRules = [](QELPUU_data&, CSVTiedosto*, int, const Qelalkio*) { return 0; };
    s.VibrationCheck = [](QELPUU_data&, VarahtelyTulosVektori*) {};
    return s;
}
