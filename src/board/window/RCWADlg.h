#pragma once
// The control board: the program's main window. It holds the parameters of the next run
// (inherited from CBoardParams, so every part of the program reads them by the same
// names), writes "talven.ctr" and the input file, and shows the controls that fit the
// chosen method, loop quantity, active file and flexi loop.

#include <QDialog>
#include <QIcon>
#include <QString>
#include <map>
#include <memory>

#include "board/window/BoardMode.h"
#include "board/settings/BoardParams.h"
#include "board/output/OutputControl.h"
#include "platform/WinTypes.h"

class QAction;
class QButtonGroup;
class QListWidget;
class QMenuBar;
class QSlider;
namespace Ui {
class RCWADlg;
}

class CRCWADlg : public QDialog, public CBoardParams {
    Q_OBJECT

public:
    // Does the board's start-up: defaults, the Input folder, the stored parameters,
    // "talven.ctr" and the input file. Needs theApp's folders.
    explicit CRCWADlg(QWidget* parent = nullptr);
    ~CRCWADlg() override;

    // True when "talven.ctr" could not be created: the program must end (non-zero status).
    bool StartupFailed() const { return m_bStartupFailed; }

    // Takes the dialog's values into the members (TRUE) with the range checks, or puts the
    // members into the dialog (FALSE). Taking stops at the first refused field, reports it
    // and puts the focus there.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Brings the dependent controls, the project/stack mode, the wildcard record of the
    // active stack file and the solver program in line with the members.
    void UpdateControls();
    // Sets the method from the active stack file's kind.
    void CheckStackType();
    // Writes the input file and then the wildcard value into the active stack file; FALSE
    // when the input file could not be written.
    BOOL WriteInputFile();
    // For a missing n&k file: looks for its name in folder; TRUE with result the quoted path
    // when found there.
    BOOL CheckNKPath(const QString& path, const QString& folder, QString& result);

    // Enables "NearField" unless lines 10 to 13 of the output-control file all say "0".
    void UpdateNearFieldButton();

    // The exits: the Exit button, the window's close, menu "Exit".
    void OnExit();
    // Takes the values, stores them, writes the input file, closes; false when a value was
    // refused (the board stays open).
    bool OnOK();

    // Control and menu lookup for the handlers of other parts of the program, by object
    // name ("startButton", "diagramAction"). A control name the form does not know is a
    // fault of the program and stops a debug build; a menu item may be missing (the About
    // item without its text in the string table): MenuItem then gives nullptr.
    QWidget* Control(const QString& name) const;
    QAction* MenuItem(const QString& name) const;
    void EnableControl(const QString& name, bool enable);
    void ShowControl(const QString& name, bool show);
    void EnableMenuItem(const QString& name, bool enable);
    void SetControlText(const QString& name, const QString& text);
    void SetToolTip(const QString& name, const QString& text);

    // The speed slider and the result list.
    QSlider* m_sliderSpeed = nullptr;
    QListWidget* m_listResults = nullptr;
    QIcon m_hIcon;
    // Curve buffer of the result graph: 8000 x,y pairs while the graph is open.
    std::unique_ptr<float[]> m_pCurveData;

    // Handlers of this window.
    void OnLoopMode(board::LoopMode mode);
    void OnMethod();
    void OnLaOrFlexi();
    void OnAzimuthChanged();
    void OnSym();
    void OnCalcTE();
    void OnCalcTM();
    void OnDyn();
    void OnXY();
    void OnNm();
    void OnSpeedReleased();
    void OnCancelRun();
    void OnPython();
    void OnNotepadStack();
    void OnNotepadOutCtr();
    void OnEditLoopFile();
    void OnLoadLoopFile();
    void OnSaveResultChanged();
    void OnHelp();
    void OnAbout();

    // Handlers that other parts of the program provide (each in its own function).
    void OnStart();
    void OnBatch();
    void OnSelectStack();
    void OnNewStack();
    void OnEditStack();
    void OnSelectOutCtr();
    void OnEditOutCtr();
    void OnSettings();
    void OnNearField();
    void OnAddResultFiles();
    void OnRemoveResultFiles();
    void OnDiagram();
    void OnResultListDblClk();
    void OnSelectResultFile();
    void OnNotepadResultFile();
    void OnDeleteResultFile();
    void OnShowEnergyError();
    void OnFlushEnergyError();
    void OnGetStack();
    void OnSetStack();
    void OnSetInput();
    void OnShowAngles();
    // The diffraction-angle report of the current values and stack; nothing is written
    // when a value is refused.
    void WriteDiffractionAngles();
    // n and k of an n&k file at a wavelength in µm; FALSE (both untouched) when the table
    // does not cover it or the file cannot be read.
    BOOL InterpolateNK(const QString& path, float wavelength, float* n, float* k);
    // Makes path the result file: line 3 of the output-control file names its base, and
    // "Save Result in:" shows it. False (nothing changed) when line 3 could not be written.
    bool SetResultFile(const QString& path);
    // The file "Notepad" beside "Save Result in:" opens: the one the field shows, or the
    // file chosen with "..." or from the list whose base name it shows.
    QString ResultFileShown() const;

    // Calculation runs. RunLoop carries out one calculation once the control files are
    // written (the Start button and the batch runner call it); RunSolver runs one step.
    // Batch runs: RunBatch runs the jobs of m_pathBatchFile (after the batch dialog, or
    // directly); ResetAfterBatch brings the board back when the batch is over.
    void RunBatch(bool outputHeader);
    void ResetAfterBatch();
    // Whether the board has a stack or project file of its own (a name, not "not load").
    bool HasStackFile() const;
    void RunLoop(int projectFlag, int iOutAtEnd, int iOutAfterFirst, const QString& projectFile);
    BOOL RunSolver(int percent, const QString& arguments);
    // Before a parallel run that makes new result files: the result file named in the
    // output-control file is read into resultName and deleted.
    void ResetParallelResult(QString& resultName);
    // Project files: the head of a new one, the input section of the active one, and the
    // results of the active one into the result file.
    bool WriteProjectFile(const QString& projectFile);
    void ReadProjectInput();
    void ExtractResults();
    // While a run goes on only "Cancel" is live: every other control, the menu and the
    // keys are off, and the window does not close. Unlocking restores what was enabled.
    void LockForRun(bool lock);
    bool IsLockedForRun() const;
    // True while a run goes on, after the status line has said that only "Cancel" acts then.
    // Every handler asks first: shortcuts and assistive tools can reach a handler whose
    // control or menu item is disabled.
    bool RefusedDuringRun();
    // "Show" of the energy-error file, also while the board is locked for a run.
    void EnableEnergyErrorShow();
    // The files of the result list, in their order; the result graph reads them.
    QStringList ResultFiles() const;
    // Takes the file at index out of the result list (the graph drops files it cannot read);
    // the count and the buttons follow.
    void RemoveResultFile(int index);
    // Makes a file the board's output-control file and names it in "talven.ctr".
    void SetOutCtrFile(const QString& path);
    // Makes path the active stack or project file: member, "talven.ctr" and its field.
    void SetStackFile(const QString& path);
    // The board's values the output editor works with.
    OutputBoardValues OutputEditorValues() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartUp();
    void OnInitDialog();
    void BuildMenu();
    void BuildAccelerators();
    void AddToolTips();
    void ApplyTemplateStates();
    void FixRunSlot();
    void FixBoardSize();
    void ConnectHandlers();
    void ApplyView(const board::BoardView& view);
    void ReadStackWildcard();
    void CommandFromAccelerator(const QString& name);
    void ScaleWavelengths(double factor);
    void NotAvailableYet(const QString& function);
    void UpdateResultListControls();
    void EnableActiveFileControls(bool showAngles);
    void ParseSelectedStack();
    // Another active file: the extraction's status line spoke of the project file just left.
    void ForgetExtractionStatus();
    // The name the solver writes its results under: line 3 of the output-control file, or
    // what "Save Result in:" showed last when that line does not read.
    QString ResultFileInUse() const;
    // A result name whose folder does not exist, one that names a folder, or no name is
    // refused with its message: the results still go to inUse.
    bool RefusedResultPath(const QString& path, const QString& inUse);
    // Puts the name in use back into "Save Result in:".
    void ShowResultFileInUse();
    // A name typed into "Save Result in:" becomes the result file, as when the field is left;
    // false after a message, with the name in use shown again.
    bool TakeSaveResultField();
    // While a run holds the control or menu item: the state it gets when the run ends (true),
    // so that nothing the run does turns it on meanwhile.
    bool EnableAfterRun(QObject* item, bool enable);

    std::unique_ptr<Ui::RCWADlg> ui;
    class RunLock* m_pRunLock = nullptr;  // a child of the board, while a run goes on
    QMenuBar* m_menuBar = nullptr;
    QButtonGroup* m_loopGroup = nullptr;
    QButtonGroup* m_methodGroup = nullptr;
    std::map<QString, QAction*> m_menuItems;  // by object name
    QString m_resultFileShown;  // the name in use that "Save Result in:" showed last
    bool m_bStartupFailed = false;
    bool m_bInFocusCheck = false;
    int m_iPushingMembers = 0;  // while the members go into the controls: no handler runs
};
