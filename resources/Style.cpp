#include "resources/Style.h"

namespace qel::art {

Style ambermill2Style()
{
    Style s;
    s.productName = "AMBERMILL";
    s.productSuffix = "2";
    s.tagline = "ANALOG SATURATION & COMPRESSION";
    s.finish = Finish::BrushedAluminium;
    s.plate = rgb(196, 198, 199);
    s.grain = 0.035;
    s.ink = rgb(28, 28, 30);
    s.inkEdge = rgb(240, 241, 242, 0.75);
    s.scaleInk = rgb(40, 40, 44);
    s.accent = rgb(255, 168, 40);
    s.accentDeep = rgb(150, 72, 8);
    s.knobBody = rgb(30, 29, 28);
    s.knobCap = rgb(214, 216, 218);
    s.pointer = rgb(250, 244, 226);
    s.meterFace = rgb(246, 226, 168);
    s.settingsPlate = rgb(46, 48, 52);
    s.settingsInk = rgb(214, 214, 210);
    s.settingsEdge = rgb(10, 10, 12, 0.8);
    s.well = rgb(26, 26, 28);
    return s;
}

Style firstEditionStyle()
{
    Style s = ambermill2Style();
    s.productSuffix = "";
    s.finish = Finish::Hammertone;
    s.plate = rgb(150, 142, 128);
    s.grain = 0.05;
    s.ink = rgb(246, 240, 226);
    s.inkEdge = rgb(40, 34, 26, 0.8);
    s.scaleInk = rgb(240, 234, 220);
    s.knobBody = rgb(40, 30, 24);
    s.knobCap = rgb(198, 176, 140);
    s.meterFace = rgb(240, 218, 160);
    return s;
}

Style pebblemillStyle()
{
    Style s = ambermill2Style();
    s.productName = "PEBBLEMILL";
    s.productSuffix = "";
    s.tagline = "TRACK SATURATION & COMPRESSION";
    s.finish = Finish::Painted;
    s.plate = rgb(52, 60, 70);
    s.grain = 0.04;
    s.ink = rgb(226, 230, 234);
    s.inkEdge = rgb(12, 14, 18, 0.85);
    s.scaleInk = rgb(206, 212, 218);
    s.accent = rgb(120, 236, 120);
    s.accentDeep = rgb(30, 110, 40);
    s.knobBody = rgb(22, 24, 28);
    s.knobCap = rgb(190, 196, 204);
    s.meterFace = rgb(240, 230, 196);
    s.settingsPlate = rgb(34, 38, 44);
    return s;
}

}  // namespace qel::art
