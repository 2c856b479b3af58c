/*
 * Runs the font and page-setup dialogs of cCommonDialog, turning ChooseFontArgs and PageSetupArgs
 * into host requests and copying the answers back. The font call writes its final flags into
 * Args.flags before the dialog opens. On a confirm it copies the family, the size to a tenth of a
 * point, the weight, the slant and the effects into CurFont. The page-setup call scales whole-unit
 * margins up to the finer units of the request and runs the dialog on a fresh high-resolution
 * printer. It then converts the margins back and applies the chosen paper settings to Args.Printer
 * when one is given.
 */
#include "services/cCommonDialog.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kStyleHookAndTemplate =
    FontDialogFlag::EnableHook | FontDialogFlag::EnableTemplate | FontDialogFlag::EnableTemplateHandle;

// A margin of the page-setup dialog back in whole units, halves to even.
std::int32_t WholeUnits(std::int32_t Margin, double PerUnit) {
    // With 1000 per inch, 1500 is 1.5 and rounds to 2 under the default rounding mode, and 2500
    // also rounds to 2.
    return static_cast<std::int32_t>(std::nearbyint(Margin / PerUnit));
}

}  // namespace

bool cCommonDialog::VBChooseFont(ChooseFontArgs& Args) {
    m_APIReturn = 0;
    m_ExtendedError = 0;
    // flags aliases Args.flags, so the bits set below reach the caller even on a cancel.
    std::int32_t& flags = Args.flags;
    // Fonts are the same on screen and printer here; the flags still say
    // which were asked for.
    if (Args.PrinterDC) flags |= FontDialogFlag::PrinterFonts;
    // Screen fonts are asked for only when printer fonts are not.
    if (!(flags & FontDialogFlag::PrinterFonts)) flags |= FontDialogFlag::ScreenFonts;
    if (Args.Color != 0) flags |= FontDialogFlag::Effects;
    if (Args.MinSize != 0 || Args.MaxSize != 0) flags |= FontDialogFlag::LimitSize;
    // Hook and template bits are removed after every addition, and InitToLogFont is always set.
    flags = (flags & ~kStyleHookAndTemplate) | FontDialogFlag::InitToLogFont;

    FontDialogRequest request;
    request.Font = Args.CurFont;
    request.Color = Args.Color;
    request.Flags = flags;
    request.MinSize = Args.MinSize;
    request.MaxSize = Args.MaxSize;
    request.Owner = Args.Owner;
    const auto answer = m_Host.ShowFontDialog(request);
    if (!answer) return false;
    m_APIReturn = 1;
    Args.Color = answer->Color;
    QFont& font = Args.CurFont;
    font.setFamily(answer->Font.family());
    // Clearing the style name stops a stale name such as "Bold" from overriding the weight and
    // slant copied next.
    font.setStyleName(QString());  // the weight and slant below decide
    // 10.46 points becomes 10.5.
    font.setPointSizeF(std::round(answer->Font.pointSizeF() * 10) / 10);  // tenths of a point
    font.setWeight(answer->Font.weight());
    font.setItalic(answer->Font.italic());
    font.setUnderline(answer->Font.underline());
    font.setStrikeOut(answer->Font.strikeOut());
    return true;
}

bool cCommonDialog::VBPageSetupDlg(PageSetupArgs& Args) {
    m_APIReturn = 0;
    m_ExtendedError = 0;
    PageSetupRequest request;
    request.Flags = PageSetupFlag::MinMargins | PageSetupFlag::Margins;
    if (Args.DisableMargins) request.Flags |= PageSetupFlag::DisableMargins;
    if (Args.DisableOrientation) request.Flags |= PageSetupFlag::DisableOrientation;
    if (Args.DisablePaper) request.Flags |= PageSetupFlag::DisablePaper;
    if (Args.DisablePrinter) request.Flags |= PageSetupFlag::DisablePrinter;
    // Thousandths of an inch, or hundredths of a millimetre.
    const double perUnit = Args.Units == 0 ? 1000 : 100;
    request.Flags |= Args.Units == 0 ? PageSetupFlag::InThousandthsOfInches : PageSetupFlag::InHundredthsOfMillimeters;
    auto scaled = [perUnit](std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom) {
        auto scale = [perUnit](std::int32_t margin) {
            // The clamp to ±2e9 keeps the int32 cast in range. 2 inches becomes 2000 thousandths,
            // and 5 mm becomes 500 hundredths.
            return static_cast<std::int32_t>(std::clamp(margin * perUnit, -2e9, 2e9));
        };
        return PageMargins{scale(Left), scale(Top), scale(Right), scale(Bottom)};
    };
    request.Margins = scaled(Args.LeftMargin, Args.TopMargin, Args.RightMargin, Args.BottomMargin);
    request.MinMargins = scaled(Args.MinLeftMargin, Args.MinTopMargin, Args.MinRightMargin, Args.MinBottomMargin);
    request.Owner = Args.Owner;

    // The settings of this call: the desktop's printer as it starts.
    QPrinter settings(QPrinter::HighResolution);
    const auto answer = m_Host.ShowPageSetupDialog(request, settings);
    // A cancel returns before any Args field is touched.
    if (!answer) return false;
    Args.LeftMargin = WholeUnits(answer->Margins.Left, perUnit);
    Args.TopMargin = WholeUnits(answer->Margins.Top, perUnit);
    Args.RightMargin = WholeUnits(answer->Margins.Right, perUnit);
    Args.BottomMargin = WholeUnits(answer->Margins.Bottom, perUnit);
    const DevMode chosen = PrinterSettings::Read(settings);
    Args.PaperSize = chosen.PaperSize;
    Args.Orientation = chosen.Orientation;
    Args.PrintQuality = chosen.PrintQuality;
    // The paper settings reach the caller's printer only on a confirm, and only when a printer was
    // given.
    if (Args.Printer) PrinterSettings::Apply(*Args.Printer, chosen);
    return true;
}
