#include "platform/jpeg/JPEGDecoder.h"

#include "platform/jpeg/JPEGError.h"

#include <QFile>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

// libjpeg reports a fatal error by calling error_exit, which by default ends
// the process. Ours longjmps back to the guard of the step that called into
// the library; between the guard and the library only C frames and the
// callbacks below run, and none of them holds an object with a destructor,
// so the jump skips nothing. The C++ caller then throws.

namespace {

constexpr size_t FileChunk = 64 * 1024;
const JOCTET FakeEOI[2] = {0xFF, JPEG_EOI};

struct TErrorManager {
    jpeg_error_mgr Pub;  // first: libjpeg hands back cinfo->err
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX + 80];
    char FirstWarning[JMSG_LENGTH_MAX];
};

struct TSourceManager {
    jpeg_source_mgr Pub;  // first: libjpeg hands back cinfo->src
    QIODevice* Device;  // null when the whole datastream is in memory
    JOCTET* Buffer;  // file chunks
    bool Delivered;  // some bytes were handed to the decoder
    bool HeaderRead;  // from here on, an early end is a partial picture
    bool Ended;
    bool Truncated;
    bool ReadFailed;
};

TErrorManager* ErrorOf(j_common_ptr cinfo)
{
    return reinterpret_cast<TErrorManager*>(cinfo->err);
}

[[noreturn]] void FailWith(j_common_ptr cinfo, const char* text)
{
    std::snprintf(ErrorOf(cinfo)->Message, sizeof(TErrorManager::Message), "%s", text);
    std::longjmp(ErrorOf(cinfo)->Jump, 1);
}

void ErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->format_message)(cinfo, ErrorOf(cinfo)->Message);
    std::longjmp(ErrorOf(cinfo)->Jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;  // trace output
    if (cinfo->err->num_warnings++ == 0)
        (*cinfo->err->format_message)(cinfo, ErrorOf(cinfo)->FirstWarning);
}

void OutputMessage(j_common_ptr)
{ }

void ProgressMonitor(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > JPEGMaxScans) {
        std::snprintf(ErrorOf(cinfo)->Message, sizeof(TErrorManager::Message),
                      "JPEG file has more than %d scans", JPEGMaxScans);
        std::longjmp(ErrorOf(cinfo)->Jump, 1);
    }
}

TSourceManager* SourceOf(j_decompress_ptr cinfo)
{
    return reinterpret_cast<TSourceManager*>(cinfo->src);
}

void InitSource(j_decompress_ptr)
{ }
void TermSource(j_decompress_ptr)
{ }

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    TSourceManager* src = SourceOf(cinfo);
    if (src->Device && !src->Ended) {
        const qint64 n = src->Device->read(reinterpret_cast<char*>(src->Buffer), FileChunk);
        if (n > 0) {
            src->Pub.next_input_byte = src->Buffer;
            src->Pub.bytes_in_buffer = static_cast<size_t>(n);
            src->Delivered = true;
            return TRUE;
        }
        if (n < 0) {
            src->ReadFailed = true;
            FailWith(reinterpret_cast<j_common_ptr>(cinfo), "Cannot read the JPEG file");
        }
    }
    src->Ended = true;
    if (!src->Delivered)
        ERREXIT(cinfo, JERR_INPUT_EMPTY);
    if (!src->HeaderRead)
        ERREXIT(cinfo, JERR_INPUT_EOF);
    // The image data ends early: let the decoder see an end marker, so that it
    // finishes the picture with what it has.
    if (!src->Truncated)
        WARNMS(cinfo, JWRN_JPEG_EOF);
    src->Truncated = true;
    src->Pub.next_input_byte = FakeEOI;
    src->Pub.bytes_in_buffer = sizeof(FakeEOI);
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    TSourceManager* src = SourceOf(cinfo);
    if (count <= 0)
        return;
    size_t left = static_cast<size_t>(count);
    while (left > src->Pub.bytes_in_buffer) {
        left -= src->Pub.bytes_in_buffer;
        FillInputBuffer(cinfo);
        if (src->Ended)
            return;  // leave the end marker in place
    }
    src->Pub.next_input_byte += left;
    src->Pub.bytes_in_buffer -= left;
}

TJPEGColorSpace ColorSpaceOf(J_COLOR_SPACE space)
{
    switch (space) {
    case JCS_GRAYSCALE: return jcsGrayscale;
    case JCS_YCbCr: return jcsYCbCr;
    case JCS_RGB: return jcsRGB;
    case JCS_CMYK: return jcsCMYK;
    case JCS_YCCK: return jcsYCCK;
    default: return jcsUnknown;
    }
}

// Runs one step of library calls; false when the library raised.
template <class Step> bool Guarded(std::jmp_buf& jump, Step& step)
{
    if (setjmp(jump) != 0)
        return false;
    step();
    return true;
}

// The library's decompression state; destroyed even when it was never
// fully created (the library then has nothing to free).
struct TInfo {
    jpeg_decompress_struct Pub{};
    TInfo() = default;
    TInfo(const TInfo&) = delete;
    TInfo& operator=(const TInfo&) = delete;
    ~TInfo() { jpeg_destroy_decompress(&Pub); }
};

// One decompressor over one datastream, released on every path.
class TDecompressor {
public:
    TDecompressor(const char* data, size_t size) : TDecompressor(static_cast<QIODevice*>(nullptr))
    {
        FSource.Pub.next_input_byte = reinterpret_cast<const JOCTET*>(data);
        FSource.Pub.bytes_in_buffer = size;
        FSource.Delivered = size > 0;
    }

    explicit TDecompressor(QIODevice* device)
    {
        FError = {};
        FSource = {};
        FProgress = {};
        if (device) {
            FBuffer = std::make_unique<JOCTET[]>(FileChunk);
            FSource.Device = device;
            FSource.Buffer = FBuffer.get();
        }
        FSource.Pub.init_source = InitSource;
        FSource.Pub.fill_input_buffer = FillInputBuffer;
        FSource.Pub.skip_input_data = SkipInputData;
        FSource.Pub.resync_to_restart = jpeg_resync_to_restart;
        FSource.Pub.term_source = TermSource;
        FProgress.progress_monitor = ProgressMonitor;
        FInfo.err = jpeg_std_error(&FError.Pub);
        FError.Pub.error_exit = ErrorExit;
        FError.Pub.emit_message = EmitMessage;
        FError.Pub.output_message = OutputMessage;
        Run([this] {
            jpeg_create_decompress(&FInfo);
            FInfo.src = &FSource.Pub;
            FInfo.progress = &FProgress;
        });
    }

    TDecompressor(const TDecompressor&) = delete;
    TDecompressor& operator=(const TDecompressor&) = delete;

    template <class Step> void Run(Step step)
    {
        if (!Guarded(FError.Jump, step)) {
            QString message = QString::fromLatin1(FError.Message);
            if (FSource.ReadFailed && FSource.Device)
                message += QStringLiteral(": ") + FSource.Device->errorString();
            throw EJPEGError(message);
        }
    }

    // The datastream ended while the picture data was being read.
    bool EndedInData() const { return FSource.HeaderRead && FSource.Ended; }

    TJPEGHeader ReadHeader()
    {
        Run([this] { jpeg_read_header(&FInfo, TRUE); });
        FSource.HeaderRead = true;
        TJPEGHeader h;
        h.Width = static_cast<int>(FInfo.image_width);
        h.Height = static_cast<int>(FInfo.image_height);
        h.Components = FInfo.num_components;
        h.ColorSpace = ColorSpaceOf(FInfo.jpeg_color_space);
        h.Progressive = FInfo.progressive_mode != 0;
        return h;
    }

    TJPEGDecoded Decode(TJPEGScale scale)
    {
        CheckJPEGSize(ReadHeader());

        const bool grey = FInfo.jpeg_color_space == JCS_GRAYSCALE;
        const bool cmyk = FInfo.jpeg_color_space == JCS_CMYK || FInfo.jpeg_color_space == JCS_YCCK;
        Run([&] {
            FInfo.scale_num = 1;
            FInfo.scale_denom = static_cast<unsigned>(JPEGScaleDenominator(scale));
            if (grey)
                FInfo.out_color_space = JCS_GRAYSCALE;
            else if (cmyk)
                FInfo.out_color_space = JCS_CMYK;
            else
                FInfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
            jpeg_calc_output_dimensions(&FInfo);
        });

        const int w = static_cast<int>(FInfo.output_width);
        const int h = static_cast<int>(FInfo.output_height);
        QImage image(w, h, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        if (image.isNull())
            throw EJPEGError(
                QStringLiteral("Not enough memory for a picture of %1 x %2 pixels").arg(w).arg(h));
        uchar* const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();

        Run([&] {
            jpeg_start_decompress(&FInfo);
            JSAMPROW rows[16];
            while (FInfo.output_scanline < FInfo.output_height) {
                const JDIMENSION y = FInfo.output_scanline;
                const JDIMENSION n = qMin<JDIMENSION>(16, FInfo.output_height - y);
                for (JDIMENSION i = 0; i < n; ++i)
                    rows[i] = bits + (y + i) * stride;
                jpeg_read_scanlines(&FInfo, rows, n);
            }
        });

        if (cmyk)
            CMYKToRGB(image, FInfo.saw_Adobe_marker != 0);

        TJPEGDecoded result;
        result.Image = std::move(image);
        result.Truncated = FSource.Truncated;
        result.WarningCount = static_cast<int>(FError.Pub.num_warnings);
        if (result.WarningCount > 0)
            result.Warning = QString::fromLatin1(FError.FirstWarning);
        return result;
    }

private:
    // Adobe's writers store CMYK inverted (0 = full ink) and mark the file.
    static void CMYKToRGB(QImage& image, bool inverted)
    {
        for (int y = 0; y < image.height(); ++y) {
            uchar* p = image.scanLine(y);
            auto* out = reinterpret_cast<QRgb*>(p);
            for (int x = 0; x < image.width(); ++x, p += 4) {
                int c = p[0], m = p[1], ye = p[2], k = p[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    ye = 255 - ye;
                    k = 255 - k;
                }
                out[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (ye * k + 127) / 255);
            }
        }
    }

    TErrorManager FError;
    TSourceManager FSource;
    jpeg_progress_mgr FProgress;
    std::unique_ptr<JOCTET[]> FBuffer;
    TInfo FState;  // declared last: destroyed first, while the managers still exist
    jpeg_decompress_struct& FInfo = FState.Pub;
};

// The length of the datastream up to the first marker segment that it cuts
// off (its whole length when it cuts none): walks the segments by their
// lengths and each scan's data up to the marker that ends it.
size_t JPEGCompleteSegmentsLength(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    size_t pos = 2;  // after the start marker
    while (pos < size) {
        if (data[pos] != 0xFF) {
            ++pos;  // stray bytes between segments; the decoder skips them too
            continue;
        }
        if (pos + 1 >= size)
            return pos;
        const unsigned char marker = data[pos + 1];
        if (marker == 0xFF) {
            ++pos;  // fill byte
            continue;
        }
        if (marker == JPEG_EOI)
            return size;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            pos += 2;  // markers without a segment
            continue;
        }
        if (pos + 4 > size)
            return pos;
        const size_t end = pos + 2 + ((size_t(data[pos + 2]) << 8) | data[pos + 3]);
        if (end > size)
            return pos;
        pos = end;
        if (marker != 0xDA)
            continue;
        // Scan data runs to the next marker; 0xFF 0x00 is a stuffed byte and
        // restart markers stay inside the scan.
        for (;;) {
            const void* ff = std::memchr(data + pos, 0xFF, size - pos);
            if (!ff)
                return size;  // cut inside the scan data: the decoder copes with that
            pos = static_cast<size_t>(static_cast<const unsigned char*>(ff) - data);
            if (pos + 1 >= size)
                return size;
            const unsigned char next = data[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                pos += next == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
    }
    return size;
}

class TOpenFile {
public:
    explicit TOpenFile(const QString& fileName) : FFile(fileName)
    {
        if (!FFile.open(QIODevice::ReadOnly))
            throw EJPEGError(QStringLiteral("Cannot open \"%1\": %2").arg(fileName, FFile.errorString()));
    }
    QIODevice* Device() { return &FFile; }

    QByteArray ReadAll()
    {
        QByteArray bytes = FFile.readAll();
        if (FFile.error() != QFileDevice::NoError)
            throw EJPEGError(
                QStringLiteral("Cannot read \"%1\": %2").arg(FFile.fileName(), FFile.errorString()));
        return bytes;
    }

private:
    QFile FFile;
};

}  // namespace

TJPEGHeader ReadJPEGHeader(const QByteArray& bytes)
{
    return TDecompressor(bytes.constData(), static_cast<size_t>(bytes.size())).ReadHeader();
}

TJPEGHeader ReadJPEGHeaderFile(const QString& fileName)
{
    TOpenFile file(fileName);
    return TDecompressor(file.Device()).ReadHeader();
}

void CheckJPEGSize(const TJPEGHeader& header)
{
    const qint64 pixels = qint64(header.Width) * header.Height;
    if (pixels <= 0)
        throw EJPEGError(
            QStringLiteral("JPEG picture has no pixels (%1 x %2)").arg(header.Width).arg(header.Height));
    if (pixels > JPEGMaxPixels)
        throw EJPEGError(
            QStringLiteral("JPEG picture is too large: %1 x %2 pixels (at most %3 megapixels are accepted)")
                .arg(header.Width)
                .arg(header.Height)
                .arg(JPEGMaxPixels / 1'000'000));
}

TJPEGDecoded DecodeJPEG(const QByteArray& bytes, TJPEGScale scale)
{
    const size_t size = static_cast<size_t>(bytes.size());
    size_t complete = size;
    {
        TDecompressor whole(bytes.constData(), size);
        try {
            return whole.Decode(scale);
        } catch (const EJPEGError&) {
            // A datastream cut inside a table between two scans fails on the
            // remains of that table; what came before it is still a picture.
            if (!whole.EndedInData())
                throw;
            complete = JPEGCompleteSegmentsLength(bytes);
            if (complete >= size)
                throw;
        }
    }
    TJPEGDecoded partial = TDecompressor(bytes.constData(), complete).Decode(scale);
    partial.Truncated = true;
    return partial;
}

TJPEGDecoded DecodeJPEGFile(const QString& fileName, TJPEGScale scale)
{
    return DecodeJPEG(TOpenFile(fileName).ReadAll(), scale);
}
