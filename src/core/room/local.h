#pragma once

#include "acoustics/spectrum.h"

#include <QString>

namespace zs {

// A room of the room calculation, or the surroundings of an air intake and
// outlet (a free field).
class VLocal
{
public:
    explicit VLocal(bool surroundings = false);

    bool IsSurroundings() const { return surroundings_; }

    QString roomname;
    int reqlp = 35;
    int currlp = 0;
    double length = 3.0;
    double width = 5.0;
    double height = 2.8;
    int attenuationtypeid = 2;
    double alfavalue = 0;
    bool octavets = false;
    RealSpectrum tsarray{};
    RealSpectrum supplyatt{};
    RealSpectrum exhaustatt{};
    RealSpectrum otheratt{};
    double sdistance = 1.0;
    int scount = 0;
    int splacement = 2;
    double edistance = 1.0;
    int ecount = 0;
    int eplacement = 2;
    double odistance = 1.0;
    int ocount = 0;
    int oplacement = 2;
    double benifitsupply = 3;

private:
    bool surroundings_;
};

} // namespace zs
