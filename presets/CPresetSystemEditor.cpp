#include "presets/CPresetSystemEditor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "presets/CPSKickButton.h"
#include "presets/CPSRockerSwitch.h"
#include "presets/CSaveLoadButton.h"
#include "presets/PresetName.h"
#include "presets/SelectorFileChooser.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CColor.h"
#include "toolkit/COptionMenu.h"
#include "toolkit/CTextEdit.h"

namespace qel {

using namespace VSTGUI;

namespace {

constexpr CColor kNameBackColour = MakeCColor(209, 227, 238);
constexpr CColor kNameTextColour = MakeCColor(36, 36, 32);
constexpr CCoord kNameFontSize = 11.0;
// The smallest size a long name is drawn at before it is cut.
constexpr CCoord kNameMinimumFontSize = 8.0;
// The menu is invisible over the background and its open list lies over
// it, marking the current preset.
constexpr int32_t kMenuStyle = kPopupStyle | kCheckStyle | kNoTextStyle | kNoDrawStyle;

constexpr size_t kNameLength = static_cast<size_t>(CPresetSystemEffect::kNameLength);

// A preset name as the strip shows it: what fits the bank's field, never
// ending in a broken character.
std::string presetName(const char* name) { return std::string(name, shownNameLength(name, kNameLength)); }

std::string presetNameAt(CPresetSystemEffect& effect, int32_t preset)
{
    char name[kNameLength + 1] = {};
    effect.getProgramNameIndexed(0, preset, name);
    return presetName(name);
}

// How deep the current thread is inside the strip's own work (its idle and
// control events), which runs under the editor's lock already.
thread_local int stripWorkDepth = 0;

struct StripWork {
    StripWork() { ++stripWorkDepth; }
    ~StripWork() { --stripWorkDepth; }
    StripWork(const StripWork&) = delete;
    StripWork& operator=(const StripWork&) = delete;
};

// Whole pixels per frame of a bitmap of `frames` stacked pictures.
CCoord frameHeightOf(const CBitmap* bitmap, int frames) { return std::floor(bitmap->getHeight() / frames); }

}  // namespace

CPresetSystemEditor::CPresetSystemEditor(CPresetSystemEffect* owner, const char* settingsSubKey,
                                         const PresetStripLayout& layout)
    : AEffGUIEditor(owner), presetSystem(owner), persistence(*owner, settingsSubKey), strip(layout)
{
    persistence.images().setView(this);
    presetSystem->setEditorNotifications(this);
}

CPresetSystemEditor::~CPresetSystemEditor()
{
    // The persistence outlives this body and writes the folder state; the
    // strip is gone by then.
    persistence.files().setFileChooser(nullptr);
    fileChooser.reset();
    persistence.images().setView(nullptr);
}

bool CPresetSystemEditor::isPresetStripTag(int32_t tag) const
{
    const int32_t offset = tag - strip.tagBase;
    return (offset >= kPresetNameField && offset <= kSavePresetButton) ||
           (offset >= kPresetMenu && offset <= kRecallMemoBButton);
}

bool CPresetSystemEditor::open(void* parentWindow)
{
    AEffGUIEditor::open(parentWindow);
    if (frame == nullptr || effect == nullptr)
        return false;
    if (nameField == nullptr)  // a second open of the same window adds nothing
        buildStrip();
    return true;
}

void CPresetSystemEditor::buildStrip()
{
    const CCoord y0 = strip.bandTop;
    const CCoord y1 = strip.bandBottom;
    const CCoord yi0 = y0 + 2.0;
    const CCoord yi1 = y1 - 2.0;
    const int32_t base = strip.tagBase;

    auto* background = new CBitmap(strip.backgroundBitmap);

    // The name field: the band narrowed to the font plus 2 pixels above and
    // below, centred on it.
    const CCoord centre = (y0 + y1) / 2.0;
    const CRect nameRect(175, centre - kNameFontSize / 2.0 - 2.0, 292, centre + kNameFontSize / 2.0 + 2.0);
    const int32_t current = presetSystem->currentPresetIndex();
    nameField = new CTextEdit(nameRect, this, base + kPresetNameField,
                              presetNameAt(*presetSystem, current).c_str(), background);
    nameField->setBackOffset(CPoint(nameRect.left, nameRect.top));
    nameField->setBackColor(kNameBackColour);
    nameField->setFont(kNormalFontSmall);
    nameField->setFontColor(kNameTextColour);
    nameField->setFrameColor(kNameTextColour);
    nameField->setHoriAlign(kCenterText);
    // Long names shrink to fit the field, down to a size still legible.
    nameField->setFitToWidth(kNameMinimumFontSize);
    frame->addView(nameField);

    const CRect menuRect(293, y0, 305, y1);
    menu = new COptionMenu(menuRect, this, base + kPresetMenu, background, nullptr, kMenuStyle);
    menu->setBackOffset(CPoint(menuRect.left, menuRect.top));
    menu->setNbItemsPerColumn(strip.menuItemsPerColumn);
    for (int32_t preset = 0; preset < presetSystem->presetCount(); ++preset)
        menu->addEntry(presetNameAt(*presetSystem, preset).c_str());
    menu->setCurrent(current);
    frame->addView(menu);
    background->forget();

    auto* bitmap = new CBitmap(kStepSwitchBitmap);
    frame->addView(new CPSRockerSwitch(CRect(313, y0, 344, y1), this, base + kPresetStepSwitch,
                                       frameHeightOf(bitmap, 5), bitmap));
    bitmap->forget();

    struct Button {
        int32_t bitmap;
        int32_t offset;
        CRect rect;
        enum { file, kick, doubleClickKick } kind;
    };
    const Button buttons[] = {
        {kLoadBankBitmap, kLoadBankButton, CRect(70, y0, 82, y1), Button::file},
        {kSaveBankBitmap, kSaveBankButton, CRect(20, y0, 32, y1), Button::file},
        {kDefaultBankBitmap, kDefaultBankButton, CRect(32, yi0, 69, yi1), Button::doubleClickKick},
        {kLoadPresetBitmap, kLoadPresetButton, CRect(150, y0, 162, y1), Button::file},
        {kSavePresetBitmap, kSavePresetButton, CRect(91, y0, 103, y1), Button::file},
        {kDefaultPresetBitmap, kDefaultPresetButton, CRect(103, yi0, 150, yi1), Button::doubleClickKick},
        {kRecallMemoABitmap, kRecallMemoAButton, CRect(374, y0, 386, y1), Button::kick},
        {kStoreMemoABitmap, kStoreMemoAButton, CRect(352, y0, 364, y1), Button::kick},
        {kRecallMemoBBitmap, kRecallMemoBButton, CRect(417, y0, 429, y1), Button::kick},
        {kStoreMemoBBitmap, kStoreMemoBButton, CRect(395, y0, 407, y1), Button::kick},
    };
    for (const Button& button : buttons) {
        bitmap = new CBitmap(button.bitmap);
        const CCoord frameHeight = frameHeightOf(bitmap, 3);
        const int32_t tag = base + button.offset;
        if (button.kind == Button::file)
            frame->addView(new CSaveLoadButton(button.rect, this, tag, frameHeight, bitmap));
        else
            frame->addView(new CPSKickButton(button.rect, this, tag, frameHeight, bitmap,
                                             button.kind == Button::doubleClickKick));
        bitmap->forget();
    }

    fileChooser = std::make_unique<SelectorFileChooser>(frame);
    persistence.files().setFileChooser(fileChooser.get());
}

void CPresetSystemEditor::close()
{
    // A dialog still open is abandoned while its frame still exists.
    persistence.files().setFileChooser(nullptr);
    fileChooser.reset();
    nameField = nullptr;
    menu = nullptr;
    AEffGUIEditor::close();
}

void CPresetSystemEditor::idle()
{
    const StripWork inside;
    AEffGUIEditor::idle();
    persistence.files().finishDialog();
}

void CPresetSystemEditor::valueChanged(CControl* control)
{
    if (control == nullptr || !isPresetStripTag(control->getTag()))
        return;
    const StripWork inside;
    const float value = control->getValue();
    PresetFileDialogs& files = persistence.files();
    StoredPresets& stored = persistence.stored();
    switch (control->getTag() - strip.tagBase) {
    case kPresetNameField:
        renameFromField();
        break;
    case kPresetStepSwitch:
        stepPreset(value);
        break;
    case kLoadBankButton:
        files.loadBankFile(value == 0.5f);
        break;
    case kSaveBankButton:
        files.saveBankFile();
        break;
    case kLoadPresetButton:
        files.loadPresetFile(value == 0.5f);
        break;
    case kSavePresetButton:
        files.savePresetFile();
        break;
    case kPresetMenu:
        choosePresetFromMenu();
        break;
    case kDefaultBankButton:
        value < 0.75f ? stored.clearDefaultBank() : stored.storeDefaultBank();
        break;
    case kDefaultPresetButton:
        value < 0.75f ? stored.clearDefaultPreset() : stored.storeDefaultPreset();
        break;
    case kStoreMemoAButton:
        stored.storeMemo(StoredPresets::Memo::A);
        break;
    case kStoreMemoBButton:
        stored.storeMemo(StoredPresets::Memo::B);
        break;
    case kRecallMemoAButton:
        stored.recallMemo(StoredPresets::Memo::A);
        break;
    case kRecallMemoBButton:
        stored.recallMemo(StoredPresets::Memo::B);
        break;
    default:
        break;
    }
}

void CPresetSystemEditor::renameFromField()
{
    if (nameField == nullptr)
        return;
    const std::string name = presetName(nameField->getText().c_str());
    showName(name.c_str());
    presetSystem->renameCurrentPreset(name.c_str());
}

void CPresetSystemEditor::stepPreset(float direction)
{
    if (direction == 0.0f)
        return;
    const int32_t last = presetSystem->presetCount() - 1;
    int32_t preset = presetSystem->currentPresetIndex();
    preset = direction > 0.0f ? std::min(preset + 1, last) : std::max(preset - 1, 0);
    if (menu != nullptr)
        menu->setCurrent(preset);
    const std::string name = presetNameAt(*presetSystem, preset);
    if (nameField != nullptr)
        nameField->setText(name.c_str());
    presetSystem->selectPreset(preset);
    // The name is unchanged; renaming has the host show the new preset.
    presetSystem->renameCurrentPreset(name.c_str());
}

void CPresetSystemEditor::choosePresetFromMenu()
{
    if (menu == nullptr)
        return;
    const auto index = static_cast<int32_t>(menu->getValue() + 0.5f);
    if (!menu->setCurrent(index))
        return;
    const std::string title = menu->getEntry(index)->getTitle();
    presetSystem->selectPreset(index);
    presetSystem->renameCurrentPreset(title.c_str());
    if (nameField != nullptr)
        nameField->setText(title.c_str());
}

void CPresetSystemEditor::showName(const char* name)
{
    if (nameField != nullptr)
        nameField->setText(name);
    if (menu != nullptr)
        if (CMenuItem* entry = menu->getCurrent())
            entry->setTitle(name);
}

void CPresetSystemEditor::showPresetName(const char* name)
{
    if (name != nullptr)
        showName(presetName(name).c_str());
}

void CPresetSystemEditor::showPresetList()
{
    if (menu == nullptr)
        return;
    for (int32_t preset = 0; preset < menu->getNbEntries(); ++preset)
        if (CMenuItem* entry = menu->getEntry(preset))
            entry->setTitle(presetNameAt(*presetSystem, preset).c_str());
    menu->setCurrent(presetSystem->currentPresetIndex());
    showName(presetNameAt(*presetSystem, presetSystem->currentPresetIndex()).c_str());
}

void CPresetSystemEditor::presetNameChanged()
{
    // The host renames the program or sets a chunk on its own thread while
    // the window's loop may be drawing the field; a change made by the
    // strip's own work holds the editor's lock already.
    // A chunk may bring a whole new bank and another current preset, so the
    // list is read again rather than only the current entry renamed.
    const auto show = [this] { showPresetList(); };
    if (stripWorkDepth > 0)
        show();
    else
        withEditorLock(show);
}

void CPresetSystemEditor::loadStoredDefaults() { persistence.loadStoredDefaults(); }

bool CPresetSystemEditor::bankFromImage(const unsigned char* image, std::size_t size, bool reversed)
{
    return persistence.images().bankFromImage(image, size, reversed);
}

bool CPresetSystemEditor::bankToImage(unsigned char* image, std::size_t capacity)
{
    return persistence.images().bankToImage(image, capacity);
}

bool CPresetSystemEditor::presetFromImage(const unsigned char* image, std::size_t size, bool reversed)
{
    return persistence.images().presetFromImage(image, size, reversed);
}

bool CPresetSystemEditor::presetToImage(unsigned char* image, std::size_t capacity)
{
    return persistence.images().presetToImage(image, capacity);
}

}  // namespace qel
