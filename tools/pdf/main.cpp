// tw-pdf-sample OUT.pdf [--protect USERPW OWNERPW] [--no-compress] [--page-size N] [--landscape]
//               [--extra-pages N]
#include "AppError.h"
#include "PdfPageSizes.h"
#include "SamplePdf.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The tool draws only into files; it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a sample PDF file through the PDF writer layer."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("OUT.pdf"), QStringLiteral("The file to write."));
    parser.addPositionalArgument(QStringLiteral("[USERPW OWNERPW]"), QStringLiteral("Passwords, with --protect."));
    const QCommandLineOption protect(QStringLiteral("protect"),
                                     QStringLiteral("Encrypt with the two passwords that follow the file name; "
                                                    "printing is the only permission."));
    const QCommandLineOption noCompress(QStringLiteral("no-compress"), QStringLiteral("Write streams uncompressed."));
    const QCommandLineOption pageSize(QStringLiteral("page-size"), QStringLiteral("Paper index 0..18 (default 1, A4)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption landscape(QStringLiteral("landscape"), QStringLiteral("Landscape orientation."));
    const QCommandLineOption extraPages(QStringLiteral("extra-pages"),
                                        QStringLiteral("Append N copies of the first page."), QStringLiteral("N"),
                                        QStringLiteral("0"));
    parser.addOptions({protect, noCompress, pageSize, landscape, extraPages});
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    // Three positionals are required with --protect (file, user password, owner password),
    // otherwise exactly one; any other count prints help and exits with 2.
    if (args.size() != (parser.isSet(protect) ? 3 : 1)) {
        err << parser.helpText();
        return 2;
    }
    PdfOptions options = SamplePdfOptions();
    options.compress = !parser.isSet(noCompress);
    // toInt gives 0 for text that is not a number, so a malformed --page-size selects paper index
    // 0.
    options.pageSize = parser.value(pageSize).toInt();
    options.orientation = parser.isSet(landscape) ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (parser.isSet(protect)) {
        options.protection.enabled = true;
        options.protection.userPassword = args.at(1);
        options.protection.ownerPassword = args.at(2);
        // Printing is the only permission granted to a reader who opens the file with the user
        // password.
        options.protection.permissions = ppPrint;
    }
    try {
        // A non-numeric --extra-pages also reads as 0, and the loop adds no copies.
        WriteSamplePdf(args.at(0), options, parser.value(extraPages).toInt());
    } catch (const AppError &e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
