// The first edition's editor is Ambermill2's, read through this edition's
// index map: every row of Ambermill2's pages keeps its place, class and art,
// and takes this edition's tag for Ambermill2's. What has no place here (the
// " FAT " button) is left out, and the panel and the Process button come
// from this library's own bitmaps.
#include "ambermill/editor/FirstEditionEditorEdition.h"

#include <array>
#include <vector>

#include "ambermill/FirstEditionParameters.h"
#include "ambermill2/Ambermill2Parameters.h"
#include "ambermill2/Edition.h"
#include "ambermill2/editor/Ambermill2EditorEdition.h"
#include "editor/AmbermillEditor.h"

namespace qel {
namespace {

struct TagMove {
    int32_t ambermill2;
    int32_t firstEdition;
};

// Indices 0 to 22 are the same in both editions; these move.
constexpr std::array kTagMoves{
    TagMove{23, 27},  // reserved delay
    TagMove{24, 28},  // fine tune
    TagMove{25, 35},  // meter scale (the meters)
    TagMove{27, 32},  // long
    TagMove{28, 33},  // auto
    TagMove{29, 34},  // brickwall
    TagMove{30, 36},  // L R, driven by the stereo button
    // The six settings.
    TagMove{43, 49},
    TagMove{44, 50},
    TagMove{45, 51},
    TagMove{46, 52},
    TagMove{47, 53},
    TagMove{48, 54},
    // Editor-only tags.
    TagMove{50, 56},  // hover readout
    TagMove{52, 60},  // to the settings page
    TagMove{53, 61},  // back to the main page
    TagMove{54, 62},  // left over lamp
    TagMove{55, 63},  // right over lamp
    TagMove{56, 64},  // click area over the latency readouts
    TagMove{57, 65},  // combined channel mode (the stereo button)
    TagMove{58, 66},  // value entry
};

// Ambermill2's tags that have no control in this edition.
constexpr int32_t kFatTag = 26;
constexpr int32_t kNoTag = -1;

struct BitmapMove {
    int32_t ambermill2;
    int32_t firstEdition;
};

constexpr std::array kBitmapMoves{
    BitmapMove{19000, 19100},  // panel
    BitmapMove{19014, 19114},  // Process button
};

// Host parameters 0..47; the settings and editor-only tags lie above.
constexpr int32_t kFirstPlainTag = 48;

constexpr int32_t firstEditionTag(int32_t ambermill2Tag)
{
    if (ambermill2Tag == kFatTag)
        return kNoTag;
    for (const TagMove& move : kTagMoves)
        if (move.ambermill2 == ambermill2Tag)
            return move.firstEdition;
    return ambermill2Tag;
}

constexpr int32_t firstEditionBitmap(int32_t ambermill2Bitmap)
{
    for (const BitmapMove& move : kBitmapMoves)
        if (move.ambermill2 == ambermill2Bitmap)
            return move.firstEdition;
    return ambermill2Bitmap;
}

// The tag map agrees with the engine's index map: a control shows the
// parameter of the same role in both editions, and an editor-only tag is no
// parameter of this edition.
constexpr bool isSpare(ParameterRole role)
{
    return role == ParameterRole::SpareStored || role == ParameterRole::SpareZero;
}

constexpr bool tagKeepsItsRole(int32_t ambermill2Tag)
{
    const ParameterRole was =
        rowOf(std::span<const ParameterRow>(kAmbermill2Parameters), ambermill2Tag, kSpareParameterRow).role;
    const ParameterRole is =
        rowOf(std::span<const ParameterRow>(kFirstEditionParameters), firstEditionTag(ambermill2Tag),
              kSpareParameterRow)
            .role;
    return isSpare(was) ? isSpare(is) : is == was;
}

constexpr bool tagMapMatchesIndexMap()
{
    for (int32_t tag = 0; tag <= 22; ++tag)
        if (!tagKeepsItsRole(tag))
            return false;
    for (const TagMove& move : kTagMoves)
        if (!tagKeepsItsRole(move.ambermill2))
            return false;
    return true;
}

static_assert(tagMapMatchesIndexMap());

// The rows of one of Ambermill2's pages with this edition's tags and art;
// a control whose tag has no counterpart is left out (readouts without a
// tag stay).
std::vector<PanelControl> pageOf(PanelTable ambermill2Page)
{
    std::vector<PanelControl> page;
    for (PanelControl row : ambermill2Page) {
        if (row.tag != kNoTag && firstEditionTag(row.tag) == kNoTag)
            continue;
        row.tag = firstEditionTag(row.tag);
        row.bitmap = firstEditionBitmap(row.bitmap);
        row.altBitmap = firstEditionBitmap(row.altBitmap);
        page.push_back(row);
    }
    return page;
}

std::vector<HoverMode> hoverModesOf(std::span<const HoverMode> ambermill2Modes)
{
    std::vector<HoverMode> modes;
    for (HoverMode mode : ambermill2Modes)
        modes.push_back({firstEditionTag(mode.tag), mode.mode});
    return modes;
}

std::vector<int32_t> tagsOf(std::span<const int32_t> ambermill2Tags)
{
    std::vector<int32_t> tags;
    for (int32_t tag : ambermill2Tags)
        tags.push_back(firstEditionTag(tag));
    return tags;
}

// Built once, at the first editor's construction, and never changed: the
// spans of the edition point into these. Every tag the edition holds goes
// through the tag map; a new tag role in EditorEdition must be added here.
struct FirstEditionTables {
    std::vector<PanelControl> mainPage, settingsPage;
    std::vector<HoverMode> hoverModes;
    std::vector<int32_t> hoverIgnoredTags, plainSettingTags;
    EditorEdition edition;

    explicit FirstEditionTables(const EditorEdition& a2)
        : mainPage(pageOf(a2.mainPage)), settingsPage(pageOf(a2.settingsPage)),
          hoverModes(hoverModesOf(a2.hoverModes)), hoverIgnoredTags(tagsOf(a2.hoverIgnoredTags)),
          plainSettingTags(tagsOf(a2.plainSettingTags)), edition(a2)
    {
        edition.mainBackground = firstEditionBitmap(a2.mainBackground);
        // The panel is a row shorter and the window fits it, so that no
        // row of the host's own window shows below it; the preset strip
        // keeps its rows.
        edition.height = a2.height - 1;
        edition.mainPageHeight = a2.mainPageHeight - 1;
        edition.settingsBackground = firstEditionBitmap(a2.settingsBackground);
        edition.mainPage = mainPage;
        edition.settingsPage = settingsPage;
        edition.hoverModes = hoverModes;
        edition.hoverIgnoredTags = hoverIgnoredTags;
        edition.strip = kAmbermillPresetStrip;
        for (int32_t* tag : {&edition.processTag, &edition.modeTag, &edition.latencyKnobTag, &edition.stereoTag,
                             &edition.stereoDrivenA, &edition.stereoDrivenB, &edition.meterScaleTag,
                             &edition.meterSourceTag, &edition.knobModeTag,
                             &edition.toSettingsTag, &edition.toMainTag, &edition.lampLeftTag,
                             &edition.lampRightTag, &edition.latencyClickTag, &edition.hoverTag, &edition.entryTag})
            *tag = firstEditionTag(*tag);
        edition.firstPlainTag = kFirstPlainTag;
        edition.plainSettingTags = plainSettingTags;
    }
};

}  // namespace

const EditorEdition& firstEditionEditorEdition()
{
    static const FirstEditionTables tables(ambermill2EditorEdition());
    return tables.edition;
}

AEffEditor* createFirstEditionEditor(CPresetSystemEffect& effect, EditorEngine& engine,
                                     const char* presetStateSubKey)
{
    return new AmbermillEditor(effect, engine, presetStateSubKey, firstEditionEditorEdition());
}

}  // namespace qel
