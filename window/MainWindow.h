#pragma once

#include "FloatSlider.h"
#include "Pipeline.h"
#include "plotting/PlotWindow.h"
#include "prediction/ToneOrder.h"
#include "reader.h"

#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <array>
#include <optional>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCloseEvent;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTextEdit;

// Calls X(name) for each channel, in channel order.
#define TONVERA_FOR_EACH_CHANNEL(X) X(K) X(C) X(M) X(Y) X(LC) X(LM) X(LK) X(LLK) X(OR) X(GR) X(V) X(MK)

// The first size of the window: its current size, kept 40 pixels narrower and 80 pixels
// lower than the available screen area.
QSize firstWindowSize(const QSize& current, const QSize& available);

// The size the layout pass gives the window: the size its content asks for (`wanted`),
// but never more than the room that the screen's available area leaves for it. A direction
// that is cut scrolls, and its scroll bar (`scrollBar` pixels thick) takes room from the
// other direction, which grows by that much where the room allows.
QSize fittedWindowSize(const QSize& wanted, const QSize& room, int scrollBar);

// The frame moved so that its centre is the area's centre; a frame larger than the area
// keeps its top-left corner inside it, so the title bar stays reachable.
QRect centredFrame(QRect frame, const QRect& area);

// The message panel keeps this many of the latest paragraphs (one per appended text).
constexpr int kMessagePanelBlocks = 2000;

// The application's one main window. It is also the whole working state: every
// computation takes it as a WorkingState&, every plot as a PlotWindow&.
//
// One class over several files, one per area: MainWindow.cpp (construction, guard,
// messages), Frame.cpp (init_ui, the frame and the plot canvases), then a file per area
// of the window and per group of handlers, as the sections below name them.
class MainWindow : public QMainWindow, public PlotWindow {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Appends to the message panel; texts raised before the panel exists wait for it.
    void appendMessage(const QString& html) override;
    QWidget* dialogParent() override { return this; }

    // Runs a handler so that no exception leaves it: a failure ends the handler, the
    // state reached so far stays, and the message panel says what went wrong.
    // Everything a guarded handler starts, nested handlers included, is one user action.
    template <class F>
    void guarded(F&& handler) noexcept
    {
        const UserAction action(*this);
        try {
            handler();
        } catch (const std::exception& e) {
            reportFailure(QString::fromUtf8(e.what()));
        } catch (...) {
            reportFailure(QStringLiteral("unexpected failure"));
        }
    }

    void init_ui();
    void TabChange(int i);
    void sync_sliders_from_arrays_safe();
    void update_param(const QString& key, double value);
    void recalculate_and_plot();
    void toggle_tooltips();
    void toggle_cursor(bool checked = false);
    void toggle_scale();
    void select_mode(int val);
    // After a load, one line: the preset in force, and the mode and method where they are not
    // `modeBefore` and `methodBefore`. Where the preset's mode is not `chosen`, that line says
    // that the mode follows the preset (and, for a mode chosen in the box, how to get the
    // one chosen).
    void say_loaded_preset(const QString& modeBefore, const QString& methodBefore, const QString& chosen,
                           bool chosenInBox);
    void set_mode_style();
    void toggle_reference_lines();
    void store_for_reset();
    void reset_ink_curves();
    void load_calibration();
    // The panel's line on a calibration just loaded: what it estimated and what it kept.
    QString calibrationLoadedText(const endpoints::EndEstimate& estimated) const;
    void load_preset();
    // The first half of load_preset: the reader's choice, check and load, and the curves the
    // preset gives; false when the choice was cancelled. Nothing has changed when it
    // returns false or throws.
    bool read_chosen_preset();
    // The second half, and the end of every load: the widgets, sliders and plots show the
    // state just computed, the reset copies are stored and the sliders of the method shown.
    void show_loaded_preset();
    // What the Files area shows of presets_filename.
    QString preset_display_name() const;
    void on_group_button_clicked(QAbstractButton* btn);
    void update_fog(double val);
    void update_Lmin_spin(double val);
    void update_Lpap_spin(double val);
    void update_GOAmount(double val);
    void update_overlap_spin(double val);
    void update_target_spin(int val);
    void update_PercentGamma_spin(double val);
    void update_tonerstate_spin(bool val);
    void update_Slope(double val);
    void update_Cutoff(double val);
    void update_autotonerstate_spin(bool val);
    void update_glossstate_spin(bool val);
    void update_BW(bool val);
    void update_smoothing_span_spin(double val);
    // Which sliders and Ink-tab widgets show, for the printer, roles, method, target and
    // switches as they stand; computes nothing, but takes whether a toner and a gloss-optimizer
    // ink are ticked, as the switches take it (take_toner_and_gloss_boxes).
    void set_slider_visibility();
    // tonerdefined and glossdefined: whether a TONER (GLOSS) box is ticked. A box unticked
    // counts from here on: until then the switch that is on keeps its ink.
    void take_toner_and_gloss_boxes();
    // The Slope and Cutoff widgets, the Toner and Gloss tab sliders and the lines of a
    // switch that is off, as the toner, automatic toner and gloss switches stand.
    void show_toner_and_gloss();
    void apply_method(int val);
    void start_linearize(int val);
    void update_correction_type_spin(int val);
    void update_logging_from_checkbox(bool val);
    void update_printer_spin(int val);
    void set_printer();
    void update_inkType_spin(int val);
    void update_inkload_spin(double val);
    void tonergroup_button_clicked(QAbstractButton* val);
    void glossgroup_button_clicked(QAbstractButton* val);
    void graygroup_button_clicked(QAbstractButton* val);
#define TONVERA_DECLARE_CHANNEL_HANDLERS(ch)        \
    void update_corr_##ch##_spin(double val);       \
    void update_##ch##_check(bool val);             \
    void update_##ch##_is_black(bool val);          \
    void update_##ch##_is_toner(bool val);          \
    void update_##ch##_is_gloss(bool val);
    TONVERA_FOR_EACH_CHANNEL(TONVERA_DECLARE_CHANNEL_HANDLERS)
#undef TONVERA_DECLARE_CHANNEL_HANDLERS
    int No_blacks();
    void apply_channels();
    void getCxF_clicked();
    void getCGATS_clicked();
    void quad2ink_clicked();
    void quad2ink();
    void write_quad_clicked();
    void set_GO_channel(int val);
    void make_GO_quad_clicked();
    void plot_ansatzfunctions_clicked();
    void plot_calibration_clicked();
    void plot_correlation_scale_clicked();
    void plot_transformations_clicked();
    void plot_L_predict_clicked();
    void plot_Lmap_global_pigment_clicked();
    void plot_Lmap_per_channel_clicked();
    void plot_calibration_error_clicked();
    void plot_K_shift_clicked();
    void plot_linearized_L_clicked();
    void plot_linearized_ink_clicked();
    void plot_L_all_probabilistic_clicked();
    void set_toner_slider_color(const std::optional<RGB>& color);
    void set_gloss_slider_color(const std::optional<RGB>& color);
    void save_presets_clicked();
    void fit_ink_clicked();
    void open_user_guide();
    void info_about_clicked();
    void info_about();
    void confirm_exit_clicked();
    void confirm_exit();
    void popup_warning(const QString& warning_text);
    void on_draw();
    void on_mouse_move(const plotlayer::MouseMove& event);
    void _initial_layout();
    void fit_window_to_content();
    void center_on_screen();
    // A window manager frames the window some time after it is shown, so the first layout
    // pass may have measured it without its title bar; the first event that finds the frame
    // fits the window again, once. Set while that frame is awaited.
    bool awaiting_frame = false;
    bool event(QEvent* event) override;

    // ---- frame and plot canvases (Frame.cpp)
    QPointer<QWidget> content_widget;
    QGridLayout* central_layout = nullptr;
    QString widget_color;
    QPointer<QScrollArea> scroll_area;
    QPointer<QSplitter> plot_splitter;

    // ---- Files, Settings, Plots, Controls, Messages and About areas
    // Files (FilesArea.cpp)
    QPointer<QGroupBox> FilesArea;
    QGridLayout* filesbox = nullptr;
    QPointer<QLineEdit> CalibrationFile, PresetsFile, LinearizationFile;
    QPointer<QPushButton> SelectCalibrationButton, LoadPresetsButton, SavePresetsButton;
    // Settings (SettingsArea.cpp)
    QPointer<QGroupBox> InputArea;
    QPointer<QComboBox> selectModeBox, methodbox, Etarget, CorrectionBox, CorrectionTypeBox;
    QPointer<QLineEdit> EInkName, EPaperName, NoPatchesBox;
    QPointer<QDoubleSpinBox> ELpap, ELmin, EGamma, Slope, Cutoff, ESmoothingSpan;
    QPointer<QCheckBox> checkToner, checkAutotoner, checkGloss, checkUpdate_bw, checkLog;
    QPointer<QLabel> labelSlope, labelCutoff;
    // Plots (PlotsArea.cpp)
    QPointer<QGroupBox> ButtonArea;
    QPointer<QPushButton> Calibration, CorrelationScale, CalibrationError, Transformation, AnsatzFunctionsButton,
        LpredFreeDesign, LallExperimental, LmapPerChannel, KshiftSmoothing, LightnessCurves, LinearizedInkCurves,
        LmapGlobalPigment;
    QPointer<QButtonGroup> group;
    // Controls and Messages (ControlsArea.cpp)
    QPointer<QGroupBox> ControlsArea;
    QPointer<QPushButton> Tonvera;
    QPointer<QGroupBox> MessageArea;
    QPointer<QTextEdit> messageBox;
    // About (AboutArea.cpp)
    QPointer<QWidget> AboutArea;
    QPointer<QPushButton> AboutButton, GuideButton, toggle_tool, cursor_button, toggleScaleBox, toggle_ref_button,
        reset_button;
    // The role boxes by role in channel order, rebuilt by every update_gui_entries.
    std::array<QCheckBox*, 12> cb_gray{}, cb_toner{}, cb_gloss{}, cb_black{};

    // ---- tab widget, Ink tab, role boxes and slider tabs (InkTab.cpp, SliderTabs.cpp)
    QPointer<QTabWidget> tab_widget;
    QPointer<QPushButton> refresh_button;
    QPointer<QComboBox> SelectPrinter;
    QPointer<QComboBox> PK_MK_Box;
    QPointer<QDoubleSpinBox> E_inkload;
    QPointer<QDoubleSpinBox> Eoverlap;
    // One row of the Ink tab per channel: K_corr, chanLabel_K, K_gray, K_black, K_toner,
    // K_gloss. The role boxes LLK_toner, Y_gloss and LK_black hide the start flags of the
    // same names.
#define TONVERA_DECLARE_INK_ROW(ch)                                                     \
    QPointer<QDoubleSpinBox> ch##_corr;                                                 \
    QPointer<QLabel> chanLabel_##ch;                                                    \
    QPointer<QCheckBox> ch##_gray, ch##_black, ch##_toner, ch##_gloss;
    TONVERA_FOR_EACH_CHANNEL(TONVERA_DECLARE_INK_ROW)
#undef TONVERA_DECLARE_INK_ROW
    // The Ink-tab widgets of the channel with index `index` (0 = K ... 11 = MK).
    struct InkRow {
        QDoubleSpinBox* corr;
        QLabel* label;
        QCheckBox* gray;
        QCheckBox* black;
        QCheckBox* toner;
        QCheckBox* gloss;
    };
    InkRow inkRow(int index) const;
    // The toner and gloss boxes in the order K, C, M, Y, LM, LC, LK, LLK, OR, GR, V, MK.
    std::vector<QPointer<QCheckBox>> all_toner_boxes, all_gloss_boxes;
    // Tab key -> (slider key -> slider). The nine tab keys "left" ... "starter" exist from
    // the start; both levels keep the order in which their keys were added.
    using SliderTab = OrderedMap<QPointer<FloatSliderWithSpin>>;
    static OrderedMap<SliderTab> emptySliderTabs();
    OrderedMap<SliderTab> sliders = emptySliderTabs();
    std::vector<QPointer<FloatSliderWithSpinH>> allSlidersLeft, allSlidersCenter, allSlidersRight;
    std::vector<QPointer<FloatSliderWithSpinV>> allSlidersAmplitude, allSlidersPower, allSlidersToner,
        allSlidersGloss, allSlidersCustom;
    // For tests: sees the key and value of every update_param call before it acts.
    static inline std::function<void(const QString&, double)> update_param_probe;
    // The Ink page and its local widgets, handed from one build step to the next.
    struct InkTabParts;
    std::shared_ptr<InkTabParts> ink_tab_parts;

    // ---- channel roles and slider visibility (ChannelRoles.cpp, SliderVisibility.cpp)
    // Black channels of printerChannels at the last No_blacks.
    int no_blacks = 0;

    // ---- settings handlers
    // When the correction is on: ends a quad file's view, Linearize, then the linearization
    // plot on view again.
    void linearization_step();
    // Linearize, with linearization_failed set until it has run through.
    void linearize_curves();
    // With the correction on and a linearization loaded: linearize_curves (no redraw).
    void renew_linearization();
    // A quad file on view gives way to the program's curves (ink plot and auxiliary plot).
    void end_quad_view();
    // The close button asks like "Exit"; after a Yes there, it asks no more.
    void closeEvent(QCloseEvent* event) override;
    bool exit_confirmed = false;
    bool ask_exit();
    // The curves from the settings: makeTarget, DensityBounds, BasisSeed, BasisBuild, Inkspan.
    void compute_curves();
    // A handler's own steps and then the pipeline, as one recomputation: the curves count as
    // failed from the first of its steps until the pipeline has run through.
    template <class Steps>
    void recompute(Steps&& first)
    {
        curves_failed = true;
        first();
        recalculate_and_plot();
    }

    // ---- the predicted tone order (ToneOrderWatch.cpp)
    // After a recomputation: says once when the predicted print of the curves a quad file
    // would hold turns lighter toward the black (or leaves the range of paper white and
    // black), with what to change, and once when it holds again; says it anew where the line
    // would say something else (another method, a load, a size more than 1 L* away). After an
    // ERROR about the curves it first says once that they are whole again. Inside a user
    // action the word waits for the action's end, and a slider's drag for its release, so
    // that one action says it once, of the state it leaves.
    void judge_tone_order();
    // The curves a quad file would hold, judged now; unjudged where the model cannot run.
    prediction::ToneOrder judge_written_curves() const;
    // In "auto": the Ink Load nearest to this one at which the order holds, if one lies near.
    std::optional<double> nearest_ink_load_that_holds() const;
    // The setting to change for a reversal in the method in force.
    QString tone_order_remedy(const prediction::ToneOrder& order) const;
    // Before a quad file is named: a reversal, a prediction out of range, or a linearization
    // far from the target is written only when the user says so, in one question (No is the
    // default); what is accepted goes into its header.
    std::optional<std::vector<QuadConcern>> consent_to_curves();
    // What the panel last said of the tone order, and of what state; `said` false once it
    // has said that the order holds (the prediction lies within the range) again.
    struct ToneOrderWord {
        bool said = false;
        double size = 0;  // the rise, or the L* out of range
        QString context;  // method, ink type and mode: what the model and the remedy follow
        bool linearized = false;
    };
    ToneOrderWord tone_reversal_said, tone_range_said;
    // A load or a mode change: the next judgement says anew whatever it finds broken.
    bool tone_order_anew = false;

    // ---- the calibration named (CalibrationWatch.cpp)
    // After a recomputation, where the inks whose models the curves take (inkModelsInUse: by
    // the roles, the switches, the method, the printer's channels and the black reference)
    // have changed since they were last judged: the calibration read last is named only while
    // the curves take the models it holds alone (tvfile::judgeNamedCalibration), with one line
    // in the panel where that changes. A load judges its file itself. A slider step changes
    // none of them and costs one comparison, without allocating.
    void judge_calibration();
    std::optional<InkModelUses> calibration_judged;  // none before the first judgement

    // ---- the climb of the gray inks (InkClimbWatch.cpp)
    // With the tone order, after a recomputation: says once when the gray inks of the curves a
    // quad file would hold rise together by more than 3 % of full ink from one input level to
    // the next, with the end point from which the settings end without the climb (or that
    // none does), and once when they no longer do; says it again where the climb has moved to
    // another place (into or out of the end stretch, or by more than 10 levels) or ink, by
    // more than a fifth of the rise said (and 1 % of full ink), or after a load. Said again,
    // the same climb gets a short line with its new rise and levels, and its remedy only where
    // that changed; the whole line is said again after a load, a change of method or mode,
    // or once the curves are whole again.
    void say_ink_climb();
    struct InkClimbWord {
        bool said = false;
        bool atEnd = false;
        int level = -1;
        QString ink;
        double rise = 0;
        QString context;  // mode and method, as for the tone order
        bool linearized = false;
        // The line's form and what its remedy names (endpoints::ClimbLine), once it is said.
        int form = -1;
        QString remedy;
        // `now` is the climb this word names: at the same place (in or out of the end stretch,
        // within 10 levels), of the same ink, context and curves, its rise within a fifth (and
        // 1 % of full ink) of the one said.
        bool names(const InkClimbWord& now) const;
        // `now`, said, may be said in a short line: the same ink, context and form of line
        // (at the end, or in the middle within 10 levels of the place said).
        bool sameClimb(const InkClimbWord& now) const;
    };
    InkClimbWord ink_climb_said;
    bool ink_climb_anew = false;
    // The panel's newest word on the curves is an ERROR (a failed recomputation, a gray
    // channel without its curve).
    bool curves_error_said = false;
    // The curves a quad file would hold are all there: the recomputation ran through, the
    // linearization in force too, and every gray channel has its curve.
    bool curves_whole() const;
    // The slider whose handle the user holds: the values it reports until the release are
    // one user action.
    QPointer<FloatSliderWithSpin> held_slider;
    void slider_held(FloatSliderWithSpin* slider, bool held);
    bool drag_in_progress() const;

    // ---- file actions, plot buttons and views

    // ---- presets, calibration and printer set-up (Presets.cpp, PrinterSetup.cpp)
    // A set folder without the default preset (the user removed it after the seeding) gets
    // a copy of the shipped one again (never over a file of that name).
    void provide_default_preset();
    // The default preset and the first curves; a default preset that cannot be used (refused,
    // or its curves cannot be computed) gives way to the starter preset, with a message.
    void start_from_default_preset();
    // Applies a checked preset or calibration (`apply`) to a scratch copy of the settings
    // and runs there what the load computes; throws when that fails, so the file is refused
    // before the window changes.
    void try_load(const std::function<void(WorkingState&)>& apply) const;
    // The settings onto `scratch` with the roles that computed the curves on hand: roles
    // ticked in the Ink tab since take effect only at the next recomputation, and a remedy
    // searched on the copy must hold for the curves the panel judged.
    void copy_computed_settings(WorkingState& scratch) const;

private:
    // The steps of init_ui, in build order.
    void build_frame();
    void build_plot_canvases();
    void build_files_area();
    void build_settings_area();
    void build_plots_area();
    void build_controls_area();
    void build_messages_area();
    void build_about_area();
    void build_ink_tab();
    void build_role_boxes();
    void place_ink_tab();
    void build_role_groups();
    void build_slider_tabs();
    void guard_wheel();
    void settle_spin_boxes();

    void reportFailure(const QString& what) noexcept;
    void flushPendingMessages();
    // The judgement itself, and the end of the outermost user action, which runs it where
    // a recomputation asked for it.
    void say_tone_order();
    void action_ended() noexcept;
    bool tone_order_due = false;

    // One user action reports each distinct failure once, however often the pipeline it
    // starts runs into it; the moves of a slider's drag are one action.
    struct UserAction {
        MainWindow& w;
        explicit UserAction(MainWindow& window) noexcept : w(window)
        {
            if (w.actionDepth_++ == 0 && !w.drag_in_progress())
                w.actionErrors_.clear();
        }
        ~UserAction()
        {
            // The word said at the end belongs to the action: it is scrolled into view too.
            if (w.actionDepth_ == 1)
                w.action_ended();
            --w.actionDepth_;
        }
        UserAction(const UserAction&) = delete;
        UserAction& operator=(const UserAction&) = delete;
    };
    int actionDepth_ = 0;
    QStringList actionErrors_;
};
