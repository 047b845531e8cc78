#include "ui/foundation/ZUDPZoomKernel.h"

#include "framework/PerThread.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const double kPi = 3.141592653589793;

double Sinc(double u)
{
    if (u == 0.0)
        return 1.0;
    u *= kPi;
    return std::sin(u) / u;
}

// Keeps a source index inside 0..count-1: mirrored at the nearer edge
// first, as a filter expects of an image that continues beyond its border;
// a filter wider than the whole image (strong shrinking, or a one- or
// two-pixel image) still reaches past the far edge after one mirroring, and
// that is clamped to the edge pixel.
int32_t KeepInside(long long index, int count)
{
    if (index < 0)
        index = -index;
    else if (index >= count)
        index = 2LL * count - index - 1;
    if (index < 0)
        index = 0;
    else if (index >= count)
        index = count - 1;
    return int32_t(index);
}

// The resampler works in fixed point.  A list's weights become 16-bit
// fractions of 1 << kWeightBits, rounded so that their sum is kept exactly
// (a plain area stays exactly its colour); the sums across a row are kept
// in 1/64ths of a step as 16-bit values, and the sums down in 32 bits.
// Against the same sums in doubles a channel is at most one step off.
const int kWeightBits = 14;
const int kAcrossFractionBits = 6;
const int kAcrossShift = kWeightBits - kAcrossFractionBits;
const int kDownBits = kWeightBits + kAcrossFractionBits;

// Two contributions of one list, the unit the processor multiplies and
// adds in one step: two source indexes and their weights as the low and
// high halves of one 32-bit value.  A list of odd length ends with a pair
// whose second weight is 0.
struct WeightPair {
    int32_t first;
    int32_t second;
    int32_t weights;
};

// A contribution table in fixed point: the pairs of destination pixel i
// are pairs[starts[i]] up to pairs[starts[i + 1]].
struct FixedTable {
    std::vector<WeightPair> pairs;
    std::vector<int32_t> starts;
};

int32_t PackWeights(int32_t first, int32_t second)
{
    return int32_t(uint32_t(uint16_t(int16_t(first))) | uint32_t(uint16_t(int16_t(second))) << 16);
}

// The table's first `length` lists in fixed point, leaving out entries
// whose index is outside 0..limit-1 (with their weight).  Each weight is
// the difference of the rounded running sums, so the rounded weights add
// up to the rounded sum of the list: 1 << kWeightBits for a whole list.
void BuildFixedTable(const CZUDPZoomKernel& kernel, int length, int limit, FixedTable& table)
{
    const long long kMaxWeight = 32767; // below 2: filters give at most a little over 1
    table.pairs.clear();
    table.starts.assign(1, 0);
    for (int i = 0; i < length; ++i) {
        const ZUDPZoomContribution* entries = kernel.GetEntries(i);
        const int count = kernel.GetCount(i);
        double running = 0.0;
        long long previous = 0;
        bool pending = false;
        WeightPair pair = {0, 0, 0};
        int32_t pendingWeight = 0;
        for (int k = 0; k < count; ++k) {
            const int32_t index = entries[k].sourceIndex;
            if (index < 0 || index >= limit)
                continue;
            running += entries[k].weight;
            const long long now = std::llround(running * double(1 << kWeightBits));
            const int32_t weight = int32_t(std::max(-kMaxWeight, std::min(kMaxWeight, now - previous)));
            previous = now;
            if (weight == 0)
                continue;
            if (!pending) {
                pair.first = index;
                pendingWeight = weight;
                pending = true;
            } else {
                pair.second = index;
                pair.weights = PackWeights(pendingWeight, weight);
                table.pairs.push_back(pair);
                pending = false;
            }
        }
        if (pending) {
            pair.second = pair.first;
            pair.weights = PackWeights(pendingWeight, 0);
            table.pairs.push_back(pair);
        }
        table.starts.push_back(int32_t(table.pairs.size()));
    }
}

inline int16_t SaturatedShort(int32_t value)
{
    return int16_t(std::max(-32768, std::min(32767, value)));
}

// One source row (32-bit pixels) filtered across into `count` destination
// pixels of four 16-bit sums each.
void FilterAcross(const uint32_t* row, const FixedTable& table, int count, int16_t* out)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(1 << (kAcrossShift - 1));
    for (int x = 0; x < count; ++x, out += 4) {
        __m128i sum = zero;
        for (int32_t k = table.starts[size_t(x)]; k < table.starts[size_t(x) + 1]; ++k) {
            const WeightPair& pair = table.pairs[size_t(k)];
            const __m128i first = _mm_cvtsi32_si128(int(row[pair.first]));
            const __m128i second = _mm_cvtsi32_si128(int(row[pair.second]));
            // b0 b1 g0 g1 r0 r1 a0 a1 as 16-bit values, weighted in pairs.
            const __m128i both = _mm_unpacklo_epi8(_mm_unpacklo_epi8(first, second), zero);
            sum = _mm_add_epi32(sum, _mm_madd_epi16(both, _mm_set1_epi32(pair.weights)));
        }
        sum = _mm_srai_epi32(_mm_add_epi32(sum, half), kAcrossShift);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(sum, sum));
    }
#else
    for (int x = 0; x < count; ++x, out += 4) {
        int32_t sum[4] = {0, 0, 0, 0};
        for (int32_t k = table.starts[size_t(x)]; k < table.starts[size_t(x) + 1]; ++k) {
            const WeightPair& pair = table.pairs[size_t(k)];
            const uint32_t first = row[pair.first], second = row[pair.second];
            const int32_t w0 = int16_t(uint32_t(pair.weights) & 0xFFFF), w1 = int16_t(uint32_t(pair.weights) >> 16);
            for (int c = 0; c < 4; ++c)
                sum[c] += int32_t((first >> (8 * c)) & 0xFF) * w0 + int32_t((second >> (8 * c)) & 0xFF) * w1;
        }
        for (int c = 0; c < 4; ++c)
            out[c] = SaturatedShort((sum[c] + (1 << (kAcrossShift - 1))) >> kAcrossShift);
    }
#endif
}

// The two filtered rows and their weights of one pair of a destination
// row's vertical contributions.
struct RowPair {
    const int16_t* first;
    const int16_t* second;
    int32_t weights;
};

// The resampling's working memory, kept per thread from one call to the
// next.
struct ResampleMemory {
    FixedTable across, down;
    std::vector<uint32_t> row;
    std::vector<int16_t> filtered;
    std::vector<RowPair> rowPairs;
};

CPerThread<ResampleMemory> s_resampleMemory;

#if defined(__SSE2__)
// Two pixels' sums down (four 32-bit sums each) as eight 16-bit channels,
// colour limited to alpha: premultiplied colour never exceeds its alpha
// (the negative lobes of the filters can push it past).
inline __m128i FinishTwo(__m128i low, __m128i high)
{
    const __m128i two = _mm_packs_epi32(_mm_srai_epi32(low, kDownBits), _mm_srai_epi32(high, kDownBits));
    return _mm_min_epi16(two, _mm_shufflehi_epi16(_mm_shufflelo_epi16(two, 0xFF), 0xFF));
}
#endif

// One destination row: `pixels` pixels of the filtered rows weighted down
// through `count` pairs, every channel limited to 0..255.  The filtered rows
// hold an even number of pixels.
void FilterDown(const RowPair* pairs, int count, int pixels, BYTE* out)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= pixels; x += 4, out += 16) {
        __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
        for (int k = 0; k < count; ++k) {
            const __m128i weights = _mm_set1_epi32(pairs[k].weights);
            const __m128i* first = reinterpret_cast<const __m128i*>(pairs[k].first + size_t(x) * 4);
            const __m128i* second = reinterpret_cast<const __m128i*>(pairs[k].second + size_t(x) * 4);
            const __m128i a0 = _mm_loadu_si128(first), a1 = _mm_loadu_si128(first + 1);
            const __m128i b0 = _mm_loadu_si128(second), b1 = _mm_loadu_si128(second + 1);
            s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(a0, b0), weights));
            s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(a0, b0), weights));
            s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi16(a1, b1), weights));
            s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi16(a1, b1), weights));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(FinishTwo(s0, s1), FinishTwo(s2, s3)));
    }
    for (; x < pixels; x += 2, out += 8) {
        __m128i low = zero, high = zero;
        for (int k = 0; k < count; ++k) {
            const __m128i weights = _mm_set1_epi32(pairs[k].weights);
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs[k].first + size_t(x) * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs[k].second + size_t(x) * 4));
            low = _mm_add_epi32(low, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights));
            high = _mm_add_epi32(high, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights));
        }
        const __m128i two = _mm_packus_epi16(FinishTwo(low, high), zero);
        if (x + 1 < pixels) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), two);
        } else {
            const uint32_t last = uint32_t(_mm_cvtsi128_si32(two));
            std::memcpy(out, &last, 4);
        }
    }
#else
    for (; x < pixels; ++x, out += 4) {
        int32_t sum[4] = {0, 0, 0, 0};
        for (int k = 0; k < count; ++k) {
            const int16_t* first = pairs[k].first + size_t(x) * 4;
            const int16_t* second = pairs[k].second + size_t(x) * 4;
            const int32_t w0 = int16_t(uint32_t(pairs[k].weights) & 0xFFFF);
            const int32_t w1 = int16_t(uint32_t(pairs[k].weights) >> 16);
            for (int c = 0; c < 4; ++c)
                sum[c] += first[c] * w0 + second[c] * w1;
        }
        int32_t value[4];
        for (int c = 0; c < 4; ++c)
            value[c] = SaturatedShort(sum[c] >> kDownBits);
        for (int c = 0; c < 4; ++c)
            out[c] = BYTE(std::max(0, std::min(255, std::min(value[c], value[3]))));
    }
#endif
}

} // namespace

double FilterBox(double x)
{
    return (x > -0.5 && x <= 0.5) ? 1.0 : 0.0;
}

double FilterTriangle(double x)
{
    double t = std::fabs(x);
    return t < 1.0 ? 1.0 - t : 0.0;
}

double FilterHermite(double x)
{
    double t = std::fabs(x);
    return t < 1.0 ? (2.0 * t - 3.0) * t * t + 1.0 : 0.0;
}

double FilterBell(double x)
{
    double t = std::fabs(x);
    if (t < 0.5)
        return 0.75 - t * t;
    if (t < 1.5) {
        t -= 1.5;
        return 0.5 * t * t;
    }
    return 0.0;
}

double FilterBSpline(double x)
{
    double t = std::fabs(x);
    if (t < 1.0)
        return 0.5 * t * t * t - t * t + 2.0 / 3.0;
    if (t < 2.0) {
        t = 2.0 - t;
        return t * t * t / 6.0;
    }
    return 0.0;
}

double FilterLanczos3(double x)
{
    double t = std::fabs(x);
    return t < 3.0 ? Sinc(t) * Sinc(t / 3.0) : 0.0;
}

double FilterMitchell(double x)
{
    const double b = 1.0 / 3.0, c = 1.0 / 3.0;
    double t = std::fabs(x);
    double t2 = t * t;
    if (t < 1.0)
        return ((12.0 - 9.0 * b - 6.0 * c) * t * t2 + (-18.0 + 12.0 * b + 6.0 * c) * t2 + (6.0 - 2.0 * b)) / 6.0;
    if (t < 2.0)
        return ((-b - 6.0 * c) * t * t2 + (6.0 * b + 30.0 * c) * t2 + (-12.0 * b - 48.0 * c) * t + (8.0 * b + 24.0 * c)) /
               6.0;
    return 0.0;
}

const ZUDPZoomFilter g_zoomFilters[ZUDPZoomFilterCount] = {
    {FilterBox, 0.5},     {FilterTriangle, 1.0}, {FilterHermite, 1.0},  {FilterBell, 1.5},
    {FilterBSpline, 2.0}, {FilterLanczos3, 3.0}, {FilterMitchell, 2.0},
};

void CZUDPZoomKernel::Clear()
{
    m_lists.clear();
    m_lists.shrink_to_fit();
}

BOOL CZUDPZoomKernel::BuildContributions(int sourceLength, int destinationLength, int sourceOffset, int sourceCount,
                                         int filterIndex)
{
    Clear();
    if (sourceLength < 1 || destinationLength < 1 || sourceCount < 1 || filterIndex < 0 ||
        filterIndex >= ZUDPZoomFilterCount)
        return FALSE;
    const ZUDPZoomFilter& filter = g_zoomFilters[filterIndex];
    m_lists.resize(size_t(destinationLength));

    const double ratio = double(destinationLength) / double(sourceLength);
    double width, filterScale, shift;
    if (ratio < 1.0) {
        // Shrinking: the filter is stretched over 1/ratio source pixels and
        // flattened by ratio, so that every source pixel counts.
        width = filter.support / ratio;
        filterScale = ratio;
        shift = 0.25;
    } else {
        width = filter.support;
        filterScale = 1.0;
        shift = -0.25;
    }

    for (int i = 0; i < destinationLength; ++i) {
        std::vector<ZUDPZoomContribution>& list = m_lists[size_t(i)];
        const double centre = double(i) / ratio;
        const long long first = (long long)std::floor(centre - width);
        const long long last = (long long)std::ceil(centre + width);
        // Reflected and clamped indexes all fall inside the source, so a
        // list never holds more entries than the source has pixels.
        list.reserve(size_t(std::min<long long>(last - first + 1, sourceCount)));
        bool seenWeight = false;
        double sum = 0.0;
        for (long long j = first; j <= last; ++j) {
            const double weight = filterScale * filter.function((centre - double(j) + shift) * filterScale);
            if (weight == 0.0) {
                if (seenWeight)
                    break;
                continue;
            }
            seenWeight = true;
            sum += weight;
            const int32_t index = KeepInside((long long)sourceOffset + j, sourceCount);
            auto same = std::find_if(list.begin(), list.end(),
                                     [index](const ZUDPZoomContribution& entry) { return entry.sourceIndex == index; });
            if (same != list.end())
                same->weight += weight;
            else
                list.push_back({index, weight});
        }
        if (sum != 0.0) {
            for (ZUDPZoomContribution& entry : list)
                entry.weight /= sum;
        } else {
            // No weight at all (cannot happen with these filters unless the
            // weights cancel out): the nearest source pixel, so that no
            // destination pixel is left empty.
            list.clear();
            list.push_back({KeepInside((long long)sourceOffset + (long long)std::floor(centre), sourceCount), 1.0});
        }
    }
    return TRUE;
}

ZUDPPixelView ZUDPPixelView::OfDib(void* bits, int width, int height, int bytesPerPixel, bool bottomUp)
{
    ZUDPPixelView view;
    if (bits == nullptr || width < 1 || height < 1 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return view;
    const ptrdiff_t stride = (ptrdiff_t(width) * bytesPerPixel + 3) & ~ptrdiff_t(3);
    view.width = width;
    view.height = height;
    view.bytesPerPixel = bytesPerPixel;
    if (bottomUp) {
        view.firstRow = static_cast<BYTE*>(bits) + stride * (height - 1);
        view.rowStep = -stride;
    } else {
        view.firstRow = static_cast<BYTE*>(bits);
        view.rowStep = stride;
    }
    return view;
}

ZUDPPixelView ZUDPPixelView::Sub(int x, int y, int w, int h) const
{
    const long long left = std::max(x, 0), top = std::max(y, 0);
    const long long right = std::min((long long)x + w, (long long)width);
    const long long bottom = std::min((long long)y + h, (long long)height);
    ZUDPPixelView view;
    if (firstRow == nullptr || right <= left || bottom <= top)
        return view;
    view.firstRow = firstRow + rowStep * top + ptrdiff_t(left) * bytesPerPixel;
    view.width = int(right - left);
    view.height = int(bottom - top);
    view.rowStep = rowStep;
    view.bytesPerPixel = bytesPerPixel;
    return view;
}

void ResampleImages(const ZUDPPixelView& source, const ZUDPPixelView& destination, int images,
                    const CZUDPZoomKernel& horizontal, const CZUDPZoomKernel& vertical, uint32_t keyPixel)
{
    if (source.firstRow == nullptr || destination.firstRow == nullptr || destination.bytesPerPixel != 4 ||
        images < 1 || (source.bytesPerPixel != 3 && source.bytesPerPixel != 4))
        return;
    const int cellIn = source.width / images;
    const int cellOut = horizontal.GetLength();
    const int rowPixels = images * cellOut;
    const int outWidth = std::min(destination.width, rowPixels);
    const int outHeight = std::min(destination.height, vertical.GetLength());
    if (cellIn < 1 || cellOut < 1 || outWidth < 1 || outHeight < 1)
        return;
    const int inBytes = source.bytesPerPixel;
    const bool keyed = inBytes == 3 && keyPixel != ZUDPNoKeyPixel;

    // The working memory is kept from one call to the next (a strip calls
    // this once, or once per image, with the same sizes).
    ResampleMemory& memory = s_resampleMemory.Get();
    FixedTable& across = memory.across;
    FixedTable& down = memory.down;
    std::vector<uint32_t>& row = memory.row;
    std::vector<int16_t>& filtered = memory.filtered;
    BuildFixedTable(horizontal, cellOut, cellIn, across);
    BuildFixedTable(vertical, outHeight, source.height, down);

    // The filter is separable: every source row is first filtered across,
    // each image from its own pixels, then the columns of those rows are
    // filtered down.  The filtered rows hold an even number of pixels, so
    // that the last one can be weighted down two at a time like the rest.
    const size_t rowShorts = (size_t(rowPixels) + 1) / 2 * 2 * 4;
    filtered.resize(size_t(source.height) * rowShorts);
    row.resize(size_t(images) * size_t(cellIn));
    for (int y = 0; y < source.height; ++y) {
        const BYTE* in = source.Row(y);
        // One pass over the row as 32-bit pixels: 3-byte pixels are opaque,
        // or fully transparent when they are the key.
        if (inBytes == 4) {
            std::memcpy(row.data(), in, row.size() * 4);
        } else {
            for (size_t x = 0; x < row.size(); ++x, in += 3) {
                const uint32_t rgb = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16;
                row[x] = keyed && rgb == keyPixel ? 0 : rgb | 0xFF000000u;
            }
        }
        int16_t* out = &filtered[size_t(y) * rowShorts];
        for (int i = 0; i < images; ++i)
            FilterAcross(row.data() + size_t(i) * size_t(cellIn), across, cellOut, out + size_t(i) * size_t(cellOut) * 4);
        std::fill(out + size_t(rowPixels) * 4, out + rowShorts, int16_t(0));
    }

    std::vector<RowPair>& rowPairs = memory.rowPairs;
    for (int y = 0; y < outHeight; ++y) {
        rowPairs.clear();
        for (int32_t k = down.starts[size_t(y)]; k < down.starts[size_t(y) + 1]; ++k) {
            const WeightPair& pair = down.pairs[size_t(k)];
            rowPairs.push_back({&filtered[size_t(pair.first) * rowShorts], &filtered[size_t(pair.second) * rowShorts],
                                pair.weights});
        }
        FilterDown(rowPairs.data(), int(rowPairs.size()), outWidth, destination.Row(y));
    }
}
