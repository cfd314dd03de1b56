// The traced functions: each records itself and forwards to the program's own definition,
// found as the next definition of its symbol after this program's (see trace.h).
#include "trace.h"

#include "MainWindow.h"
#include "SettingsTransfer.h"

#include <QAbstractButton>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Puts a recording wrapper in front of each traced function. A wrapper looks the real function up
// once by its mangled name, then builds a Call, which appends an entry at the current depth and
// decides from the muted names whether the body runs. Calls that the real body makes come back
// through other wrappers while that Call is alive, so they are recorded one level deeper. Free
// functions whose argument is not part of a MainWindow skip the recording and go straight through.
// Entries, depth and muted names are shared, unlocked variables of trace.h, so traced calls belong
// on one thread.
void* next(const std::string& symbol)
{
    // RTLD_NEXT searches only the objects loaded after the one holding this code. A default lookup
    // would find the wrapper itself and the call would recurse without end.
    void* p = dlsym(RTLD_NEXT, symbol.c_str());
    // A spelling or argument code that matches no symbol ends here with the name printed, instead
    // of as a jump through a null pointer.
    if (!p) {
        std::fprintf(stderr, "trace: no definition of %s after the test's own\n", symbol.c_str());
        std::abort();
    }
    return p;
}

// Itanium names: a free function taking one reference, a window method.
template <class F>
F freeFunction(const char* name, const char* argument)
{
    // For makeTarget and "R12WorkingState" this builds _Z10makeTargetR12WorkingState, where 10 and
    // 12 are the lengths of the names that follow. The return type is not part of such a name, so
    // F must state it correctly.
    return reinterpret_cast<F>(next("_Z" + std::to_string(std::strlen(name)) + name + argument));
}
// The method is called as a plain function with the object as its first parameter, which is how
// this ABI passes `this`.
template <class F>
F member(const char* name, const char* arguments)
{
    // select_mode with "i" becomes _ZN10MainWindow11select_modeEi. A const method has a K after
    // the N, so this finds non-const methods only.
    return reinterpret_cast<F>(next("_ZN10MainWindow" + std::to_string(std::strlen(name)) + name + "E" + arguments));
}

// Ten significant digits without trailing zeros: 95.0 is recorded as "95" and 97.3 as "97.3". The
// tests compare these texts literally.
QString text(double v) { return QString::number(v, 'g', 10); }
QString text(int v) { return QString::number(v); }
// Without this overload a bool would be promoted to int and recorded as 1 or 0.
QString text(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString text(QAbstractButton* b) { return b ? b->text() : QStringLiteral("null"); }

// Records the call; the returned guard keeps the depth for the calls it makes.
struct Call {
    // False for a muted name; the wrapper then skips the real function, though the call is still
    // recorded.
    bool run;
    explicit Call(const QString& call)
    {
        // The entry is added before the body runs and before the depth rises, so a caller precedes
        // its steps and an outermost call has depth 0. stepsOf relies on both.
        if (trace::recording)
            trace::entries.push_back({call, trace::depth});
        // "update_Lmin_spin(97.3)" is cut to "update_Lmin_spin", so muting a name covers every
        // argument.
        const QString name = call.section(QLatin1Char('('), 0, 0);
        run = !trace::muted.contains(name);
        // Raised even when nothing is recorded or the call is muted, because the destructor lowers
        // it in every case.
        ++trace::depth;
    }
    // Also runs when the real function throws, which keeps the depth balanced for later calls.
    ~Call() { --trace::depth; }
};

bool isWindow(const MainWindow&) { return true; }
bool isWindow(const PlotWindow& w) { return dynamic_cast<const MainWindow*>(&w) != nullptr; }
// A bare WorkingState gives false here, so its steps are neither recorded nor muted.
bool isWindow(const WorkingState& w) { return dynamic_cast<const MainWindow*>(&w) != nullptr; }

} // namespace

// Only the window's own state is traced: a load's trial run on a copy of the settings is
// not a step of the window.
#define TRACED_FREE(fn, Arg, code)                                                   \
    void fn(Arg& w)                                                                  \
    {                                                                                \
        static const auto real = freeFunction<void (*)(Arg&)>(#fn, code);           \
        if (!isWindow(w)) {                                                          \
            real(w);                                                                 \
            return;                                                                  \
        }                                                                            \
        Call c(QStringLiteral(#fn));                                                 \
        if (c.run)                                                                   \
            real(w);                                                                 \
    }

// The name is used both for the symbol and for the record, so it must be spelled exactly as
// declared. "v" is the code for an empty parameter list.
#define TRACED_MEMBER0(fn)                                                           \
    void MainWindow::fn()                                                            \
    {                                                                                \
        static const auto real = member<void (*)(MainWindow*)>(#fn, "v");           \
        Call c(QStringLiteral(#fn));                                                 \
        if (c.run)                                                                   \
            real(this);                                                              \
    }

// T and its code must agree, and T needs a text() overload. update_BW with true is recorded as
// "update_BW(true)".
#define TRACED_MEMBER1(fn, T, code)                                                  \
    void MainWindow::fn(T a)                                                         \
    {                                                                                \
        static const auto real = member<void (*)(MainWindow*, T)>(#fn, code);       \
        Call c(QStringLiteral(#fn "(") + text(a) + QStringLiteral(")"));             \
        if (c.run)                                                                   \
            real(this, a);                                                           \
    }

// Computation steps and plots.
TRACED_FREE(makeTarget, WorkingState, "R12WorkingState")
TRACED_FREE(DensityBounds, WorkingState, "R12WorkingState")
TRACED_FREE(BasisSeed, WorkingState, "R12WorkingState")
TRACED_FREE(BasisBuild, WorkingState, "R12WorkingState")
TRACED_FREE(Inkspan, WorkingState, "R12WorkingState")
TRACED_FREE(Linearize, WorkingState, "R12WorkingState")
TRACED_FREE(_do_plot_ink, PlotWindow, "R10PlotWindow")
TRACED_FREE(_do_plot_ax2, PlotWindow, "R10PlotWindow")
TRACED_FREE(_do_plot_ink_reference, PlotWindow, "R10PlotWindow")
TRACED_FREE(plot_linearized_ink, PlotWindow, "R10PlotWindow")
TRACED_FREE(plot_linearized_L, PlotWindow, "R10PlotWindow")
TRACED_FREE(plot_K_shift, PlotWindow, "R10PlotWindow")
TRACED_FREE(update_gui_entries, MainWindow, "R10MainWindow")

// Window operations without arguments.
TRACED_MEMBER0(show_loaded_preset)
TRACED_MEMBER0(show_toner_and_gloss)
TRACED_MEMBER0(recalculate_and_plot)
TRACED_MEMBER0(store_for_reset)
TRACED_MEMBER0(set_slider_visibility)
TRACED_MEMBER0(sync_sliders_from_arrays_safe)
TRACED_MEMBER0(set_mode_style)
TRACED_MEMBER0(load_preset)
TRACED_MEMBER0(load_calibration)
TRACED_MEMBER0(save_presets_clicked)
TRACED_MEMBER0(reset_ink_curves)
TRACED_MEMBER0(info_about_clicked)
TRACED_MEMBER0(open_user_guide)
TRACED_MEMBER0(toggle_tooltips)
TRACED_MEMBER0(toggle_scale)
TRACED_MEMBER0(toggle_reference_lines)
TRACED_MEMBER0(getCxF_clicked)
TRACED_MEMBER0(getCGATS_clicked)
TRACED_MEMBER0(fit_ink_clicked)
TRACED_MEMBER0(write_quad_clicked)
TRACED_MEMBER0(confirm_exit_clicked)
TRACED_MEMBER0(make_GO_quad_clicked)
TRACED_MEMBER0(quad2ink_clicked)
TRACED_MEMBER0(plot_calibration_clicked)
TRACED_MEMBER0(plot_correlation_scale_clicked)
TRACED_MEMBER0(plot_calibration_error_clicked)
TRACED_MEMBER0(plot_transformations_clicked)
TRACED_MEMBER0(plot_ansatzfunctions_clicked)
TRACED_MEMBER0(plot_L_predict_clicked)
TRACED_MEMBER0(plot_L_all_probabilistic_clicked)
TRACED_MEMBER0(plot_Lmap_per_channel_clicked)
TRACED_MEMBER0(plot_Lmap_global_pigment_clicked)
TRACED_MEMBER0(plot_K_shift_clicked)
TRACED_MEMBER0(plot_linearized_L_clicked)
TRACED_MEMBER0(plot_linearized_ink_clicked)

// Window operations with one argument.
TRACED_MEMBER1(toggle_cursor, bool, "b")
TRACED_MEMBER1(select_mode, int, "i")
TRACED_MEMBER1(apply_method, int, "i")
TRACED_MEMBER1(update_target_spin, int, "i")
TRACED_MEMBER1(start_linearize, int, "i")
TRACED_MEMBER1(update_correction_type_spin, int, "i")
TRACED_MEMBER1(update_Lpap_spin, double, "d")
TRACED_MEMBER1(update_Lmin_spin, double, "d")
TRACED_MEMBER1(update_PercentGamma_spin, double, "d")
TRACED_MEMBER1(update_Slope, double, "d")
TRACED_MEMBER1(update_Cutoff, double, "d")
TRACED_MEMBER1(update_smoothing_span_spin, double, "d")
TRACED_MEMBER1(update_overlap_spin, double, "d")
TRACED_MEMBER1(update_inkload_spin, double, "d")
TRACED_MEMBER1(update_tonerstate_spin, bool, "b")
TRACED_MEMBER1(update_autotonerstate_spin, bool, "b")
TRACED_MEMBER1(update_glossstate_spin, bool, "b")
TRACED_MEMBER1(update_BW, bool, "b")
TRACED_MEMBER1(update_logging_from_checkbox, bool, "b")
TRACED_MEMBER1(on_group_button_clicked, QAbstractButton*, "P15QAbstractButton")
