#pragma once

#include "Desktop/Style/Color.h"

#include <array>

// The one shared palette: every colour of the interface, named by its role (and
// state), each a light and a dark value (or one value for both). Views hold no
// colour words and no branches on the appearance of their own; they read their
// colours from W::c() when they paint, shadows and scrims included:
//
//     p.setPen(W::c().ink);                          // primary text
//     p.fillRect(r, selected ? W::c().deskBlue : W::c().deskBgAlt);
//
// Pairs that recur: ink or sub (normal or dimmed text), sub or muted, stroke or
// blue (a field's border without and with focus; danger in error), ok or warn,
// accent or danger, muted or ok, deskBg or deskBgAlt (even or odd table rows),
// deskBlue or deskBlueDim (selection with or without focus), deskFillOn or
// deskFill (chosen or not).
struct Palette
{
    Palette();

    const Color bg; // window and page backgrounds, the shell, the root view
    const Color card; // cards, sheets, toasts, settings pages
    const Color soft; // grey buttons, pills, soft boxes
    const Color raised; // chart labels, hover labels of row actions
    const Color ink; // primary text
    const Color rootInk; // default text colour of the whole window
    const Color sub; // secondary text
    const Color muted; // muted text, hints, placeholders
    const Color icon; // icons in fields, menus and sheet headers
    const Color iconSoft; // icons in list rows
    const Color hairline; // divider lines of sheets and boxes, chart grid lines
    const Color divider; // row divider lines, lines in guide and document cards
    const Color faint; // chart axes, faint marks
    const Color stroke; // borders of fields and buttons
    const Color blue; // primary button fill, border of a focused field
    const Color orange; // second series of client charts
    const Color white; // text and icons on blue fills
    const Color avatar; // business avatars
    const Color accent; // blue text and icons, link buttons
    const Color green; // green text and marks
    const Color check; // green marks, ticks and dots
    const Color navy; // navy text of the sign-in and start screens
    const Color ok; // success text and marks
    const Color warn; // warning text and marks
    const Color danger; // errors, destructive buttons
    const Color hover; // hover fill of rows and bar buttons
    const Color scrim; // dimming behind overlay layers
    const Color wash; // subtle fill of editor cards, pills and chips
    const Color tableBg; // body of simple tables
    const Color tableHead; // header rows of simple tables
    const Color actBtn; // buttons of the row-action bar
    const Color link; // link text
    const Color sampleInk; // text of the sample-data chip
    const Color sampleBg; // fill of the sample-data chip
    const std::array<Color, 4> ageing; // bands of the debt-ageing bars, lightest first
    const Color deskSide; // side navigation background
    const Color deskBar; // top bar, status bar, peek layer, desk panels, tabs
    const Color deskLine; // hairlines between desk areas, table rules
    const Color deskBg; // desk content background, even table rows
    const Color deskBgAlt; // odd table rows
    const Color deskBlue; // selected row of a focused desk table
    const Color deskBlueDim; // selected row of a desk table without focus
    const Color deskFillOn; // chosen desk filter, toggle or menu choice
    const Color deskFill; // desk buttons, search boxes, unchosen filters
    const Color deskTabs; // background of the tab strip

    // Shadows and scrims (the colour with its alpha; blur and offset stay with
    // the control's style). A shadow with a clear value is not drawn.
    const Color shadowNear; // raised buttons and option strips, the near shadow (light only)
    const Color shadowFar; // raised buttons and option strips, the far shadow (light only)
    const Color shadowKnob; // the knob of a switch
    const Color shadowFloat; // toasts and the pick bar
    const Color shadowFab; // the floating support button
    const Color shadowLayer; // the card of the customer layer
    const Color shadowPeek; // the card of the desk peek
    const Color sheetScrim; // dimming behind a sheet
    const Color dialogScrim; // dimming behind an account dialog

    // Fills of particular controls.
    const Color segment; // the strip of the appearance options
    const Color darkBox; // soft boxes and current-value rows, filled in the dark appearance only
    const Color chosenFill; // a chosen phone way, the "new" security chip
    const Color warnBox; // the warning box of account dialogs
    const Color switchOff; // the track of a switch that is off (on: check)
    const Color brandFill; // the dark-on-light brand sign-in button
    const Color brandInk; // its title and mark
    const Color pickBar; // the floating pick bar
    const Color pickInk; // text on the pick bar and its plain buttons
    const Color pickPlain; // plain buttons of the pick bar
    const Color pickOff; // an unticked pick box
    const Color pickOffBorder; // its border
    const Color supportGreen; // the web support button
    const Color tileBlue; // the notice card's icon tile, the blue security tint

    // Tints of the security cards: a mark and the wash of its tile. The grey and
    // green washes also fill hovered or picked choices, key caps, empty thumbnails
    // and bar tracks.
    const Color tintGreyWash;
    const Color tintGreenWash;
    const Color tintBlueWash;
    const Color tintAmber;
    const Color tintAmberWash;
    // Fills of the security chips (their text takes ok, warn, danger, sub, accent).
    const Color chipOwn;
    const Color chipWait;
    const Color chipCrit;

    // Tones of the desk chips and the panel heads: text and fill.
    const Color deskGoodInk;
    const Color deskGoodFill;
    const Color deskWarnInk;
    const Color deskWarnFill;
    const Color deskCritInk;
    const Color deskCritFill;
    const Color deskPlainInk;
    const Color deskPlainFill;
    const Color deskInfoInk;
    const Color deskInfoFill;
    const Color panelTint; // the icon of a desk panel head
    const Color panelTile; // its tile

    // Icon tints of the side navigation (green, blue and grey take check, blue, icon-like grey).
    const Color navGreen;
    const Color navBlue;
    const Color navViolet;
    const Color navAmber;
    const Color navRed;
    const Color navGrey;
    const Color navRose;
    const Color navIndigo;

    // The menu-bar agent: alert tiles (a gradient, first colour at the bottom),
    // the drop zone, and the status-item glyph.
    const Color alertShipFrom;
    const Color alertShipTo;
    const Color alertMailFrom;
    const Color alertMailTo;
    // The alerts panel: the tint of an unopened row, the empty state's tile.
    const Color alertUnread;
    const Color alertEmptyFrom;
    const Color alertEmptyTo;
    const Color alertShadowNear;
    const Color alertShadowFar;
    const Color trayPlate; // the glyph's plate
    const Color trayInk; // its letter
    const Color trayDev; // the development mark
    const Color trayBadge; // the count badge
    const Color trayBadgeInk; // its digits

    // The lines over the customer screens: the support view and a new version.
    const Color supportLineBg;
    const Color supportLineInk;
    const Color supportLineBtn;
    const Color supportLineBtnInk;
    const Color updateLineBg;
    const Color updateLineInk;
    const Color updateLineBtn;

    // Shared by several areas.
    const Color lift; // raised cards and option buttons on a grey ground
    const Color shade; // black: shadows and scrims whose strength a control's style gives, masks
    const Color shadowLiftNear; // lifted cards that keep their shadow in the dark: the near shadow
    const Color shadowLift; // their far shadow; the guide's papers and boxes
    const Color shadowCard; // a chart's tip, a PDF page
    const Color shadowPop; // menus that pop up, the guide's choice boxes
    const Color shadowDialog; // dialogs of the bank and new-client sheets
    const Color shadowChart; // the home chart's value bubble
    const Color shadowChip; // chips standing on a list
    const Color shadowPill; // the pill of the row actions
    const Color redFill; // red buttons, red in both appearances
    const Color darkCard; // bands and cards drawn in the dark appearance
    const Color noteGood; // notes and banners that confirm
    const Color noteWarn; // notes that warn
    const Color notePlain; // notes that inform, the invoice box of a transaction
    const Color noticeInk; // an orange notice: its text
    const Color noticeFill; // its fill
    const Color blueTileBottom; // blue title tiles (clients, the watched folder): bottom
    const Color blueTileTop; // their top
    const Color greenTileBottom; // the documents card's title tile: bottom
    const Color greenTileTop; // its top
    const Color violetTileBottom; // the overview's title tile: bottom
    const Color violetTileTop; // its top
    const Color roseTileBottom; // the rentals area's catalogue tile: bottom
    const Color roseTileTop; // its top
    const Color indigoTileTop; // the lawyers area's catalogue tile: top (bottom LW_INDIGO)

    // The bank screens.
    const Color cashPhoneTile; // the phone tile of the backup import
    const Color cashStoreFill; // its store buttons
    const Color cashStoreHover; // a hovered store button
    const Color cashPopFill; // the bar's pop-up menus
    const Color cashImportFill; // the import button
    const Color chequeBigFill; // the enlarged cheque's backdrop
    const Color chequeBigSoft; // its secondary text (white at 72 %)
    const Color bankPoalim; // the bank's mark

    // The home screen.
    const Color homeSampleInk; // the sample chip's text
    const Color homeSampleFill; // its fill

    // Expenses and their mail.
    const Color expPillInk; // a row's pill: text
    const Color expPillFill; // its fill
    const Color expTileFill; // the mailbox tile
    const Color expTileLow; // its icon's gradient: bottom
    const Color expTileHigh; // top
    const Color expChipFill; // the filter chips
    const Color expNoteFill; // the note field of the expense form
    const Color expIdeaHover; // a hovered item idea
    const Color expBarTrack; // the track of the items bar
    const Color mailChipOk; // a mail's state chip: ready
    const Color mailChipWarn; // a page is missing
    const Color mailChipGood; // saved
    const Color mailThumbBack; // a mail's thumbnail: the back sheet
    const Color mailThumbMid; // the middle sheet
    const Color mailThumbImage; // under a picture
    const Color thumbCap; // the number cap of a page thumbnail
    const Color thumbCapInk; // its number

    // Clients.
    const Color clientPicked; // a picked row of a client's lists
    const Color clientSheet; // the client sheets' ground
    const Color clientBlue; // the blue tint: mark
    const Color clientBlueWash; // its wash
    const Color clientGreenWash; // the green tint's wash (its mark: check)
    const Color clientViolet; // the violet tint: mark
    const Color clientVioletWash; // its wash
    const Color clientRose; // the rose tint: mark
    const Color clientRoseWash; // its wash
    const Color clientChip; // chips of the client sheets
    const Color clientPop; // their pop-ups
    const Color clientRing; // rings of their fields (light only)
    const Color clientImportBadge; // the spreadsheet badge of the import

    // The received documents.
    const Color receivedPicked; // a picked row

    // The first-document guide.
    const Color guideGreenSoft; // green boxes
    const Color guideGreenInk; // their text
    const Color guideBlueSoft; // blue boxes and chosen chips
    const Color guideBlueInk; // their text
    const Color guideChip; // chips that are off
    const Color guideBtn; // the button face
    const Color guideWash; // the window's ground
    const Color guideSwitchOff; // a switch that is off
    const Color guideWarnInk; // warnings: text
    const Color guideWarnSoft; // their box
    const Color guideFieldEdge; // a guide field's edge, clear of the card in the dark look
    const Color paperInk; // the sample paper: text
    const Color paperSub; // secondary text
    const Color paperRule; // rules
    const Color paperGrey; // grey bands
    const Color storeBadge; // the app-store badges (their text: white)
    const Color storeBadgeEdge; // their edge
    const Color playRed; // the play mark's four parts
    const Color playYellow;
    const Color playBlue;
    const Color playGreen;

    // Documents.
    const Color docChipWash; // the document sheets' chips
    const Color approvedWash; // a document's note: approved
    const Color declinedWash; // declined
    const Color waitingWash; // waiting
    const Color minusCardFill; // the minus receipt's cards (dark only)
    const Color docAvatarTop; // the client's avatar on a document's page: top
    const Color docAvatarBottom; // bottom
    const Color lineIconHover; // a hovered icon button of an editor line
    const Color secDetails; // tiles of the editor's section heads: details
    const Color secCovered; // the invoices a receipt pays
    const Color secCredit; // the credit reason
    const Color secMail; // sending by mail
    const Color secMore; // more options
    const Color secLines; // lines
    const Color secPay; // payments
    const Color docTaxReceipt; // tiles of the document kinds: tax invoice and receipt
    const Color docTaxInvoice; // tax invoice
    const Color docReceipt; // receipt
    const Color docQuote; // quote
    const Color docOrder; // order
    const Color docDelivery; // delivery note
    const Color docOther; // another kind
    const Color docUnknown; // a kind without a tile of its own

    // The application's mark and the support QR code.
    const Color logoBlue; // the mark's gradient: top
    const Color logoGreen; // bottom
    const Color logoDev; // the development dot
    const Color qrInk; // QR modules: black on white in both appearances, as scanners want
    const Color qrPaper;

    // Client avatars: the two ends of each gradient, in the order a name picks them.
    const std::array<Color, 6> avatarFrom;
    const std::array<Color, 6> avatarTo;

    // The reports area, the settings-style boxes and the export.
    const Color reportGrey; // report sheets and grey report windows
    const Color infoFill; // information boxes of report sheets
    const Color segHover; // an unchosen option of a segmented choice, hovered
    const Color reportWarn; // warning boxes of report sheets
    const Color packFill; // the accountant-package card
    const Color rowTile; // icon tiles of the report rows
    const Color badgeFill; // the "soon" badge of a report row
    const Color washMint; // the accounting reports' header tile
    const Color tintViolet; // the violet tint of the settings-style boxes (the others: tileBlue, tintAmber)
    const Color washViolet; // its washes (the others: tintGreenWash, tintBlueWash, tintAmberWash): violet
    const Color washRed; // red
    const Color barTeal; // income-by-name bars after the green: teal, orange, purple
    const Color barOrange;
    const Color barPurple;
    const Color tabsTrack; // the track of the reports area's switch
    const Color bannerAmber; // the export's warning banners
    const Color rowPress; // an action row of a settings-style box, hovered
    // The add-on pages: the "new" badge of a catalogue card; the letter marks of
    // the AI apps (Claude, ChatGPT, Gemini, Grok, any other), the same in both
    // appearances.
    const Color addonNew;
    const Color aiClaude;
    const Color aiGpt;
    const Color aiGemini;
    const Color aiGrok;
    const Color aiOther;
    // The add-on marks: WooCommerce's tile; the automations' bolt and tile; the
    // store bag and its tile (Shopify and any other kind).
    const Color markWoo;
    const Color markZapInk;
    const Color markZapTile;
    const Color markBagInk;
    const Color markBagTile;

    // The tiles of the business's trading names: the two ends of each gradient, in
    // the order the names take them (the registered business first).
    const std::array<Color, 4> brandTileTop;
    const std::array<Color, 4> brandTileBottom;
    // The rent calendar: a month paid on time, paid late, late and unpaid, and
    // before the lease was tracked; the month chip's tones (text and fill).
    const Color rentOk;
    const Color rentSlow;
    const Color rentLate;
    const Color rentPre;
    const Color rentGreenInk;
    const Color rentGreenFill;
    const Color rentAmberInk;
    const Color rentAmberFill;
    const Color rentRedInk;
    const Color rentRedFill;
};

namespace W {
// The palette of the process, made on first read (from any thread) and never changed.
const Palette &c();
} // namespace W

// The lawyers' area: its named colours and the colours of its chips by tone
// (fill, then ink). Apart from the shared palette, as the area's own.
struct LawyersColors
{
    LawyersColors();

    const Color LW_PASS_BG; // costs to refund: chips, the cost sheet
    const Color LW_PASS_INK; // their text, the cost figures
    const Color LW_TRUST_BG; // client money: chips, the trust sheet
    const Color LW_TRUST_INK; // their text, the trust figures
    const Color LW_LIVE_BG; // the running-timer bar
    const Color LW_LIVE_INK; // its text
    const Color LW_YEL_BG; // the yellow boxes of the case page and its sheets
    const Color LW_YEL_INK; // their text
    const Color LW_INDIGO; // the case page's avatar, the case details
    const Color LW_GREEN; // the clock's play button
    const Color LW_TRACK; // a progress track's fill, the chosen tab
    const Color LW_WARN; // a progress track's fill when it warns
    const Color okBg; // chips by tone: ok
    const Color okInk;
    const Color warnBg; // warn
    const Color warnInk;
    const Color lateBg; // late
    const Color lateInk;
    const Color plainBg; // plain
    const Color plainInk;
};

namespace W {
const LawyersColors &lw();
} // namespace W

// The tenant cheque and charge sheets' own colours: the photo squares' tiles and
// fill, the icon of an attached bill, a chosen charge chip.
struct ChecksPalette
{
    const Color tileBlue;
    const Color tileGreen;
    const Color square;
    const Color fileIcon;
    const Color chipOn;
};

namespace W {
const ChecksPalette &checks();
// The automation page's own colour: Make's purple behind its letter tile
// (Zapier's orange is the palette's markZapInk).
const Color &makeTile();
} // namespace W
