#pragma once

#include "Shared/IconDef.h"

#include <QList>
#include <QString>

#include <utility>

// The icon catalogue: every icon of the program, read by name (Icons::Close()).
// Each is made on its first use, once per process, from any thread.
namespace Icons {

// The three ways an icon is made.
IconDef stroke(qreal width, QStringList lines, bool mirror = false);
IconDef strokeAndFill(qreal width, QStringList lines, QStringList fills);
// A fill icon: one text; solid paints it by the even-odd rule and draws no line.
IconDef fill(const QString &text, bool solid = true);

const IconDef &Barcode();
const IconDef &Gear();
const IconDef &TypeTaxReceipt();
const IconDef &TypeTaxInvoice();
const IconDef &TypeReceipt();
const IconDef &TypeQuote();
const IconDef &TypeOrder();
const IconDef &TypeDelivery();
const IconDef &TypeOther();
const IconDef &Home();
const IconDef &People();
const IconDef &Bell();
const IconDef &Opened();
const IconDef &Client();
const IconDef &Mail();
const IconDef &Send();
const IconDef &Copy();
const IconDef &Join();
const IconDef &Check();
const IconDef &Camera();
const IconDef &DocFile();
const IconDef &CheckCircle();
const IconDef &Trash();
const IconDef &Edit();
const IconDef &Lock();
const IconDef &Ledger();
const IconDef &Play();
const IconDef &Glint();
const IconDef &Link();
const IconDef &Calendar();
const IconDef &Wallet();
const IconDef &Sliders();
const IconDef &Clock();
const IconDef &Hash();
const IconDef &Payroll();
const IconDef &Bank();
const IconDef &Building();
const IconDef &Layers();
const IconDef &Key();
const IconDef &Swap();
const IconDef &Receipt();
const IconDef &Scale();
const IconDef &ItemLines();
const IconDef &Eye();
const IconDef &Folder();
const IconDef &Bag();
const IconDef &Briefcase();
const IconDef &Calculator();
const IconDef &AddOns();
const IconDef &Bolt();
const IconDef &DocCancel();
const IconDef &DocPlus();
const IconDef &Info();
const IconDef &Alert();
const IconDef &Warn();
const IconDef &Upload();
const IconDef &ImportTray();
const IconDef &Box();
const IconDef &Share();
const IconDef &Truck();
const IconDef &Refresh();
const IconDef &Chart();
const IconDef &Percent();
const IconDef &Download();
const IconDef &DiCredit();
const IconDef &Search();
const IconDef &Close();
const IconDef &OpenOut();
const IconDef &QuoteYes();
const IconDef &QuoteNo();
const IconDef &Chevron();
const IconDef &Plus();
const IconDef &BxExt();
const IconDef &ChevronForward();
const IconDef &BackChevron();
const IconDef &BxSwap();
const IconDef &BxHash();
const IconDef &BxLink();
const IconDef &BxRefresh();
const IconDef &BxSave();
const IconDef &Docs();
const IconDef &SuggestDoc();
const IconDef &MailBack();
const IconDef &BxBag();
const IconDef &BxLock();
const IconDef &BxDownload();
const IconDef &WhatsApp();
const IconDef &AiPlug();
const IconDef &AiSpark();
const IconDef &AiChat();
const IconDef &OpenFilled();
const IconDef &BxGov();
const IconDef &BxClock();
const IconDef &BxDoor();
const IconDef &BxMinus();
const IconDef &BxCheck();
const IconDef &BxDoc();
const IconDef &BxFolder();
const IconDef &BxTree();
const IconDef &BxCal();
const IconDef &BxCalc();
const IconDef &BxEye();
const IconDef &BxReceipt();
const IconDef &BxChart();
const IconDef &BxWallet();
const IconDef &BxPercent();
const IconDef &BxBook();
const IconDef &BxCloud();
const IconDef &BxTable();
const IconDef &BxSpark();
const IconDef &BxPerson();
const IconDef &BxPhone();
const IconDef &BxChat();
const IconDef &BxMobile();
const IconDef &BxLaptop();
const IconDef &BxStore();
const IconDef &BxPin();
const IconDef &BxBank();
const IconDef &BxIdCard();
const IconDef &TitleRentals();
const IconDef &BxHouse();
const IconDef &TitleCases();
const IconDef &PlaySolid();
const IconDef &StopSolid();
const IconDef &TitleClients();
const IconDef &TitleDocs();
const IconDef &TitleOverview();
const IconDef &Circle();  // an empty round choice
const IconDef &RadioOn(); // a chosen round choice

// Every icon with its name, in catalogue order: for sheets of all icons and tests.
const QList<std::pair<QString, const IconDef *>> &all();

} // namespace Icons
