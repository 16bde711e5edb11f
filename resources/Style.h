// The look of one product: finishes, colours and names. Build-time tool.
#pragma once

#include "resources/Canvas.h"
#include "resources/Texture.h"

#include <string>

namespace qel::art {

struct Style {
    std::string productName;    // on the name plate
    std::string productSuffix;  // drawn in the accent colour after the name
    std::string tagline;
    Finish finish = Finish::BrushedAluminium;
    Colour plate;  // main faceplate
    double grain = 0.03;
    Colour ink;       // engraved lettering on the plate
    Colour inkEdge;   // its one-pixel edge
    Colour scaleInk;  // knob scales
    Colour accent;    // lamps, lit buttons, the readout
    Colour accentDeep;
    Colour knobBody;
    Colour knobCap;
    Colour pointer;
    Colour meterFace;
    Colour settingsPlate;
    Colour settingsInk;
    Colour settingsEdge;
    Colour well;  // recessed dark areas (meter bezels, strip)
};

Style ambermill2Style();
Style firstEditionStyle();
Style pebblemillStyle();

}  // namespace qel::art
