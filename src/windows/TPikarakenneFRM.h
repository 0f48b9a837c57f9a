// The quick-structure wizard: a whole member described in a few fields.
//
// Mode 1 (a new structure): the number of supports, the spans, overhangs and
// support widths, and a short property table (spacing, section type...) of a
// floor beam, roof beam or column. Mode 2 (the kind plus 10: its loads): the
// geometry is shown locked and the table holds the generated loads. OK
// checks every field, writes the parameter rows of the kind into the model
// file's wizard tables and the member name into the project, and sets the
// caller's result to 1; the caller then lets the model generator rebuild
// the member from those rows. Cancel sets 0 and writes nothing more.
//
// Some roof load rows may be filled by an external solver: the row's
// model-file group names the solver exchange file and the declarations to
// take back. The wizard puts the exchange file and a call number on the
// clipboard, starts the solver, and polls the clipboard until the solver
// answers or cancels (or ends). Clipboard text is untrusted: its size is
// bounded, the answer is used only when it echoes the call number, and an
// answer whose values cannot be read changes nothing.
//
// This is the window without widgets; qt/TPikarakenneFRMView shows it.
#pragma once

#include "CSVTiedosto.h"
#include "Platform.h"
#include "ValueList.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

class QELPUU_data;

class TPikarakenneFRM {
public:
    static constexpr int RowSize = 20;
    static constexpr int LengthFields = 7;   // L combos: overhang, spans, overhang
    static constexpr int SupportFields = 6;  // S combos: support widths
    static constexpr std::size_t NameShown = 40;
    // Bounds of the solver exchange over the clipboard.
    static constexpr std::size_t MaxClipboardBytes = 1 << 20;
    static constexpr std::size_t MaxClipboardLines = 20000;
    static constexpr std::size_t MaxCellChars = 200;
    static constexpr int PollMilliseconds = 300;

    // A combo with its label.
    struct Field {
        std::string label;
        std::string text;
        std::vector<std::string> items;
        bool visible = true;
        bool enabled = true;
    };

    // kind 1 floor beam, 2 roof beam, 3 column, 4 own structure; above 10:
    // the loads (mode 2) of kind - 10. result receives 1 on a stored OK and
    // 0 on Cancel. services: the dialogs, clipboard, launcher and timer
    // (the installed ones when null). owner is handed to the help opener.
    TPikarakenneFRM(void* owner, QELPUU_data& project, int kind, int& result, int loadSet,
                    const platform::Services* services = nullptr);
    ~TPikarakenneFRM();
    TPikarakenneFRM(const TPikarakenneFRM&) = delete;
    TPikarakenneFRM& operator=(const TPikarakenneFRM&) = delete;

    int Kind() const { return kind_; }
    int KindCode() const { return kindCode_; }
    int Mode() const { return mode_; }

    // ---- the window's handlers
    void FormShow();
    // True when the window may close; false (with 400/4 shown) while a
    // solver call is pending.
    bool FormCloseQuery();
    void FormClose();
    // True when the window closes (the rows were stored).
    bool OKbuttonClick();
    // True when the window closes (never while a solver call is pending).
    bool CANCELbuttonClick();
    void HELPbuttonClick();
    void ProjektiTiedotBTNClick();
    // The supports combo chose item index (0-based) of the page.
    void SupportsChange(int index);
    // A cell of the table changed (the view has copied the rows into table).
    void TableStringsChange();
    // The ellipsis button of the table's row (the roof's solver rows).
    void TableEditButtonClick(int row);
    // One poll of the clipboard while a solver call is pending.
    void Timer1Timer();

    // ---- own operations
    int ReadAndCheckInputs(int kindCode);
    void StoreInputs();
    void BuildPropertyTables();
    void FillLengthLists();
    // 0 no such group, 1 a pick list, 2 a solver row.
    int SolverRowState(int group) const;
    // The table row of the flag, null when the page has none.
    const windows::ValueListRow* RowOfFlag(int flag) const;

    // ---- what the view shows (and writes back before a handler)
    std::string caption, okText, cancelText, helpText;
    std::string nameLabel, otherLabel, projectButtonText;
    std::string pageCaption, supportsLabel, groupCaption;
    std::vector<std::string> supportsItems;
    int supportsSelected = -1;
    bool supportsEnabled = true;
    std::array<Field, LengthFields> L;
    std::array<Field, SupportFields> S;
    std::vector<windows::ValueListRow> table;
    std::string memberName;  // PalkinNimiE
    std::vector<std::string> helpLines;
    bool helpShown = false;
    std::string pictureName;  // the structure picture asked for last ("modules\\...")
    std::string pictureFile;  // the picture shown ("" none); a missing file keeps the last
    // The project information window, shown modally by the view; without
    // it the name is stored and nothing is shown.
    std::function<void()> showProjectInformation;
    // The table changed outside a handler the view called (a solver answer).
    std::function<void()> onTableRefresh;

    // ---- state, read by tests and the view
    int shown = 0;
    int enterAdvances = 1;
    int waitingForSolver = 0;
    int exchangeCiphered = 0;
    int callNumber = 1;
    int shapeChoice = 0;
    int loadingPage = 0;
    int currentLoadType = 0;
    std::array<std::array<double, RowSize>, 3> realRows{};
    std::array<std::array<int, RowSize>, 3> intRows{};
    std::array<int, RowSize> rowFlags{};
    std::string noWidthText;
    std::array<double, 10> taperedValues{};
    std::array<int, 10> familyMap{};
    std::map<int, int> solverRowGroups;        // table row -> model-file group
    std::vector<std::string> exchangeBuffer;   // the exchange's text buffer
    CSVTiedosto exchangeSheet;
    std::vector<int> rowFlagOfTableRow;        // the flag of each table row
    platform::Timer& Timer1() { return *timer_; }

private:
    struct RowDescription;
    const std::vector<RowDescription>& RowDescriptions() const;
    bool RowApplies(const RowDescription& desc) const;
    int TableRow(int flag) const;
    int ListGroup(const RowDescription& desc) const;
    std::vector<std::string> PickItems(int group, bool loadTypes) const;
    void ShowStoredValues();
    std::string ShownValue(const RowDescription& desc, const windows::ValueListRow& row) const;
    int ReadRow(const RowDescription& desc, double total);
    int ReadNumber(const std::string& text, double low, double high, double& value) const;
    int Fail(int code, const std::string& text, const std::string& captionText);
    bool Setting(int number, double& value) const;
    double SettingOr(int number, double fallback) const;
    void FillPage();
    void BeamSupportsChange();
    void ColumnSupportsChange();
    void ChoosePicture();
    void ReadFamilyMap();
    int MappedFamily(int position) const;
    int NewCallNumber();
    bool HandleAnswer(const std::vector<std::string>& lines);
    void RefuseAnswer(const std::string& reason);
    std::string Text(int group, int row) const;

    void* owner_;
    QELPUU_data& project_;
    int& result_;
    int loadSet_;
    int kind_ = 1, kindCode_ = 1, mode_ = 1;
    platform::Dialogs* dialogs_;
    platform::Clipboard* clipboard_;
    platform::Launcher* launcher_;
    std::unique_ptr<platform::Timer> timer_;
    long long solverProcess_ = 0;
    std::mt19937 random_;
    bool randomSeeded_ = false;
    int previousCall_ = -1;
    std::string shownName_;
    bool widthsMayBeEmpty_ = false;
    int previousSpans_ = 0;  // spans (or segments) the page shows
    bool inTableChange_ = false;
};
