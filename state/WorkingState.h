#pragma once

#include "Kanal.h"
#include "OrderedMap.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <vector>

// The weight matrix: one row of 256 values per gray channel in use, at most twelve rows.
// Fixed capacity, so rebuilding it never allocates.
using WeightMatrix = Eigen::Array<double, Eigen::Dynamic, 256, Eigen::RowMajor, 12, 256>;

// Which array or record field a slider edits (filled by the layout).
struct ParamTarget {
    QString array;  // record field "left" ... "power", or window array "YS", "gloss", "CT"
    int index = 0;  // channel index, or index in that array
};

// The array (or pair of arrays) that a slider tab edits.
struct TabArray {
    QString key;
    std::span<double> first;
    std::span<double> second;  // empty except for "amplitude", which also edits power
};

// Every non-widget attribute of the main window: settings, channel records, curves and
// the results of each computation. The computations take a WorkingState&, so they run
// in tests without any window.
struct WorkingState {
    explicit WorkingState(int developer = 0);
    virtual ~WorkingState() = default;
    WorkingState(const WorkingState&) = delete;
    WorkingState& operator=(const WorkingState&) = delete;

    // Appends an HTML text to the message panel. Without a panel (before the layout
    // exists, or in a test) the texts wait in pendingMessages.
    virtual void appendMessage(const QString& html);
    QStringList pendingMessages;

    // Records in channel order; the record whose name is `name`, or nullptr.
    Kanal* channel(const QString& name);
    const RGB& plotColor(const QString& name) const;

    // ---- identity and folders
    QString version = QStringLiteral("3.2");
    int developer = 0;
    // Sets `developer` and what depends on it (the method list).
    void setDeveloper(int flag);
    QString data_dir, user_root;
    QString set_dir, cal_dir, lin_dir, raw_dir, quad_dir;
    QString default_path, RelPathDefault;
    bool plotquad = false;
    QString presets_path;  // empty: no value yet
    QString presets_filename;
    // What Save would have written when the preset presets_filename names was loaded or
    // saved (empty: no preset loaded yet), and whether it was saved: the quad file and its
    // log say whether the settings have changed since.
    QByteArray preset_as_named;
    bool preset_as_saved = false;

    // ---- channel records
    int N = 12;
    Curve K;
    std::vector<std::pair<QString, RGB>> PlotColors;  // in channel order
    Kanal ch_K, ch_C, ch_M, ch_Y, ch_LC, ch_LM, ch_LK, ch_LLK, ch_OR, ch_GR, ch_V, ch_MK;
    Kanal gray1, black1, black2;
    QString Blackname;
    bool LLK_toner = false, Y_gloss = false, LK_black = false;
    Kanal* tonerChannel = nullptr;
    Kanal* glossChannel = nullptr;

    // ---- printer table and channel lists
    QStringList printerModels;
    QStringList printerGroup6, printerGroup8, printerGroup10, printerGroup10b;
    std::vector<Kanal*> allChannels;
    std::vector<Kanal*>& ac = allChannels;  // one list under two names
    QStringList allChannelNames;
    std::vector<Kanal*> gcs;
    std::vector<Kanal*> channelsGroup6, channelsGroup8, channelsGroup10, channelsGroup10b;
    std::vector<Kanal*> printerChannels;
    QString printerName;
    QString printerCal;

    // ---- settings the default preset supplies (empty until it is read)
    QString method;
    QString target;
    QString correction;
    QString CorrectionType;
    int LogFile = 0;
    QString linearization_filename;

    // ---- file names
    QString calibration_filename;
    QString calibration_filename_remember;
    // The ink models of the calibration file loaded last, or named by the preset loaded last,
    // as they were read then (no value where none was read): whether the curves take its
    // models alone is judged from these at each change of what they take, so that a file
    // fitted anew since changes nothing. calibration_filename names it while they do.
    struct CalibrationModels {
        QString file;                                                   // as calibration_filename names it
        std::array<std::optional<std::array<double, 3>>, 12> positive;  // s, n, Linf by channel index
        std::array<std::optional<std::array<double, 5>>, 12> negative;  // A_N, n_N, gam_N, Lmin_N, Lmax_N
    };
    std::optional<CalibrationModels> calibration_models;

    // ---- lightness, target and linearization settings
    double L_pap = 100, L_pap_ref = 100;
    double L_min = 0, L_min_ref = 0;
    double Gamma = 1.6, Gamma_ref = 1.6;
    QString mode = QStringLiteral("positive");
    QString mode_remember = QStringLiteral("positive");
    Curve L_tar = Curve::Zero();
    ControlPoints CS, CT, CT_ref;
    ControlPoints Y_Starter;
    double SmoothingSpan = 25, SmoothingSpan_ref = 25;
    int BW = 0;

    // ---- ansatz settings and per-channel parameter arrays
    double inkload = 20;
    double overlap = 15, overlap_ref = 15;
    PerChannel left, center, right, amplitude, power;
    PerChannel left_ref, center_ref, right_ref, amplitude_ref, power_ref;

    // ---- toner
    int Toner = 0;      // starts false; handlers store 0 or 1
    int Autotoner = 0;  // starts false; handlers store 0 or 1
    ControlPoints KS, YS, YS_ref;
    bool tonerdefined = false;
    double slope = 25;
    double cutoff = 8.5;
    Curve toner3amount = Curve::Zero();

    // ---- gloss optimizer
    int Gloss = 0;
    std::array<double, 3> gloss{60, 10, 5};
    bool glossdefined = false;
    int GO_flag = 0;
    QStringList GOInks;
    QString GOChannel = QStringLiteral("K");
    double GOAmount = 0;
    QString GOCover = QStringLiteral("all");

    // ---- names
    QString inkType;    // null: no value
    QString inkName;    // null: no value
    QString paperName;  // null: no value

    // ---- totals and plot state
    Curve ink_amount_all = Curve::Zero();
    Curve ink_amount_all_ref = Curve::Zero();
    Curve pigment_abs = Curve::Zero();
    Curve L_all = Curve::Zero();
    QString plotshown;

    // ---- option lists
    QStringList methods, targets, corrections, correctiontypes, inkTypes;

    // ---- slider tables (the widgets themselves live in the window), keys in build order
    OrderedMap<double> params;
    OrderedMap<ParamTarget> param_to_index;
    std::vector<TabArray> tab_arrays;

    // ---- start values that no computation reads
    QString calibration_path, paperType;
    QStringList paperTypes, patchnumbers;
    double fog = 5;
    Curve starter = Curve::Zero();
    ControlPoints X_Starter;
    Curve ink_amount_corr_K, ink_amount_corr_C, ink_amount_corr_M, ink_amount_corr_Y,
        ink_amount_corr_LC, ink_amount_corr_LM, ink_amount_corr_LK, ink_amount_corr_LLK,
        ink_amount_corr_OR, ink_amount_corr_GR, ink_amount_corr_V, ink_amount_corr_MK,
        ink_amount_corr_toner, ink_amount_corr_gloss;
    QMap<QString, double> K_inf;
    double K_inf_K = 100, K_inf_C = 100, K_inf_M = 100, K_inf_Y = 100, K_inf_LC = 100,
           K_inf_LM = 100, K_inf_LK = 100, K_inf_LLK = 100, K_inf_OR = 100, K_inf_GR = 100,
           K_inf_V = 100, K_inf_MK = 100;
    double a0 = 0.064917, a1 = 0.04939, a2 = -0.00081265, a3 = -7.47e-05, a4 = 7.7656e-07;
    double alpha = 0.5, D = 0.99, m = 6.0;
    double G_0 = 30, Exp_p = 1.2, Delta_G = 10;

    // ---- measured lightness of a test print (read_linearization fills these)
    int No_samples = 0;
    std::vector<double> Lab_L;     // measured L* per patch, patch at tone 0 first
    std::vector<double> K_sample;  // nominal tone of each patch, percent
    std::vector<double> Lab_b;     // measured b* per patch

    // ---- target curve, density limits and linearization results
    // One value per measured patch (No_samples values), replaced by every linearization.
    std::vector<double> K_target, Delta_KN, KN, L_tar_discrete;
    // Tone shifts of the three correction types and the lightness change of the chosen one.
    Curve Delta_K_piecewise = Curve::Zero();
    Curve Delta_K_poly = Curve::Zero();
    Curve Delta_K_moving = Curve::Zero();
    Curve Delta_L = Curve::Zero();

    // `linearization_target`: the target in force when the last linearization ran, length 0
    // before the first one. A run binds it to L_tar itself (sharesL_tar), so the in-place
    // clamps of L_tar by the ink distribution reach it. makeTarget computes a new target
    // curve rather than changing the old one: before it overwrites L_tar it moves the bound
    // values into linearization_target_own (detachLinearizationTarget). So after a run with
    // BW 1 it keeps the target of the measured end points while L_tar is the user's again.
    // Code that replaces L_tar as a whole must call detachLinearizationTarget() first.
    enum class LinearizationTargetBinding { none, sharesL_tar, own };
    LinearizationTargetBinding linearization_target_binding = LinearizationTargetBinding::none;
    Curve linearization_target_own = Curve::Zero();

    std::span<const double> linearization_target() const
    {
        switch (linearization_target_binding) {
        case LinearizationTargetBinding::sharesL_tar:
            return {L_tar.data(), 256};
        case LinearizationTargetBinding::own:
            return {linearization_target_own.data(), 256};
        case LinearizationTargetBinding::none:
            break;
        }
        return {};
    }
    void bindLinearizationTarget() { linearization_target_binding = LinearizationTargetBinding::sharesL_tar; }
    void detachLinearizationTarget()
    {
        if (linearization_target_binding == LinearizationTargetBinding::sharesL_tar) {
            linearization_target_own = L_tar;
            linearization_target_binding = LinearizationTargetBinding::own;
        }
    }

    // ---- ansatz functions
    std::vector<Kanal*> blacks;     // gray channels with the black role, in the order of gcs
    std::vector<Kanal*> nonblacks;  // the other gray channels, in the order of gcs
    Kanal* black_ref_ch = nullptr;  // the black reference ink; none until one is chosen
    WeightMatrix I;

    // ---- ink distribution
    // Summed (corr-)weights of the last pigment-map run, zeros replaced by 1.
    Curve norm = Curve::Ones();

    // ---- presets, calibrations, linearization files (reader)
    QString presets_filename_remember;
    // The preset's nodes, amplitudes, powers and correlation factors, one entry per record
    // of ac in channel order; the preset load copies them onto the records.
    std::vector<double> le_temp, ce_temp, ri_temp, am_temp, po_temp, co_temp;
    int NoPatches = 0;  // patches of the loaded linearization chart (21 or 51); 0: none
    // Global pigment lightness model; no value until a preset or calibration supplies it.
    std::optional<double> s_G, n_G, L_inf_G;
    // Quad files: the file viewed last and the flag of the quad writer (always 0 so far).
    QString qfilename;
    int w2qtr = 0;
    // Set while a recomputation of the curves (or of their linearization) has not ended
    // well: the curves may belong to no setting, and the quad writer refuses them. The next
    // recomputation that runs through clears it.
    bool curves_failed = false;
    bool linearization_failed = false;
    // The roles of every record (gray, black, toner, gloss) when the curves on hand were last
    // computed through: the role boxes change the records at once, the curves only with
    // "Apply Channels".
    struct Roles {
        bool gray = false, black = false, toner = false, gloss = false;
        bool operator==(const Roles&) const = default;
    };
    std::array<Roles, 12> computed_roles{};
    void rememberComputedRoles()
    {
        for (const Kanal* k : ac)
            if (k->index >= 0 && k->index < 12)
                computed_roles[static_cast<size_t>(k->index)] = {k->gray, k->black, k->toner, k->gloss};
    }
    // What the ink plot shows while plotquad is true: the viewed file's channels, their
    // curves in percent of full ink, their sum and the tops of the vertical axis for the
    // two scales.
    QStringList quad_names;
    std::vector<Curve> quad_curves;
    Curve quad_total = Curve::Zero();
    double quad_ymax = 100;        // largest channel value, at most 100
    double quad_ymax_total = 200;  // largest total, at most 200

private:
    void makeChannelRecords();
    void makePrinterTable();
    void setStartValues();
};
