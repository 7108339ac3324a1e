#!/usr/bin/env python3
"""Generator of the Zentrasound demo catalogue.

Writes Silencer.json, KLIMOR.json, Damper.json and Hood.json next to this
script.  The build compiles each of them into Data/<name>.dlb with
`zentrasound-cli library build`.  Run it with no arguments to rewrite the four
files; `--check` computes orientation values through the same formulas the
program applies to the records, prints them and fails when an anchor below is
missed, flow noise falls below 0 dB at the low end of a product's range, an
availability flag is missing or a product key repeats (nothing is written).

This is DEMO DATA.  No product here was measured: every number comes from the
small physical model below, chosen so that selections, room calculations and
reports give realistic orders of magnitude.  A maker replaces these files with
measured data; nothing in the program depends on the values chosen here.  The
output is deterministic (no randomness), records keep a fixed order and every
manufacturer text is "Zentrasound demo".

The model, in plain words
-------------------------
Octave bands are 63 Hz to 8 kHz throughout.

Circular lined silencers (measured kinds).  A perforated tube lined with
mineral wool attenuates in proportion to its length.  The attenuation per metre
with a 100 mm lining is read off typical published tables at bores of 100, 315
and 800 mm and interpolated in lg(diameter): it peaks at 1 kHz in wide bores
and at 2 kHz in narrow ones, is small at 63 Hz and falls toward 8 kHz where
sound beams through the open bore.  A thinner lining multiplies it by
(t / 100 mm) ** e with e from 1 at 63 Hz down to 0 from 4 kHz: it loses the low
bands and part of the middle.  A soft ceiling bends everything above 40 dB
toward 52 dB, where flanking along the casing takes over.  Anchor: 315 mm,
1200 mm long, 100 mm lining gives 4, 7.5, 15, 27.5, 40, 35, 24, 17 dB (the
middle of typical published ranges).  Silencers with a centre baffle
attenuate like two half-width ducts.  Bend silencers add a bend term that grows
with frequency; rectangular casings with circular spigots add an expansion
chamber term at low frequency.

Sized circular families (112481, 112529, 112530).  The same lined-duct law,
expressed as the coefficient rows the program evaluates for any diameter and
length, at half a silencer's attenuation per metre (plain lined duct): a linear law (dB per metre times length plus a small end term) in the
low bands, and for large diameters a power law in length (exponent below 1,
beaming) in the high bands.  Variant 25 is the thin lining, variant 50 the
thick one.

Rectangular baffle silencers.  Attenuation at a reference length follows a
power law of baffle thickness (dominant at low frequency), air gap (dominant at
high frequency, falling roughly as 1/gap) and the side-baffle factor; below a
gap threshold of 95 to 100 mm the middle and high bands stop growing.  In
length it is the straight line through (L0, 0) and the reference value, with
L0 far enough below zero that the middle bands grow more slowly than the
length: standard lengths end at 2 m, where the narrowest gaps stay below
55 dB (flanking).  Anchor: 200 mm baffles, 100 mm gaps, 1.5 m give 6, 11, 20,
34, 40, 38, 29, 20 dB.  Bend silencers use the same power law for a 300 mm
bend, with a width exponent for the low bands and a weak gap exponent (the
legs add the straight model).  The sized rectangular family (111935, 111936)
carries the same behaviour in its own rows, with 200 mm baffles and the gap as
the free variable, slightly lower in the middle bands so that 2 m with 100 mm
gaps reaches its 50 dB cap in one band only.

Regenerated sound.  Flow noise rises about 55 dB per decade of velocity in the
gaps (50 dB in the lowest band up to 60 dB in the highest, so the spectrum
shifts upward with speed) and with 10 lg of the flow area.  At 10 m/s and 1 m2
a baffle silencer gives 56 dB at 63 Hz falling to 36 dB at 8 kHz; circular
silencers are quieter, bends and centre baffles louder.  In circular ducts
narrower than 250 mm the spectrum moves up by lg2(250 / d) octaves (the same
Strouhal number), which keeps the high bands of small silencers above 0 dB at
5 m/s.

Pressure drop.  Circular silencers carry two measured points at 4 and 10 m/s
in the connection, from a loss coefficient (friction along the lining with
lambda 0.035 plus 0.1 for inlet and outlet, more for baffles, bends and
casings) and an exponent of 1.9.
Rectangular silencers are computed by the program from their geometry; the
data give the inlet loss coefficient.  The sized rectangular family carries a
friction law in the gap (power of about -2.3) and an inlet/outlet law in the
ratio of duct width to free width.

Air terminal devices.  Pressure drop k * q^2 from a loss coefficient over the
neck area; damper settings multiply the loss (x2.3 at 75 %, x5 at 50 %, x12 at
25 %).  The A-weighted sound power rises 55 dB per decade of neck velocity and
18 dB per decade of the throttling loss; the band spectrum is a per-class shape
normalised so that its A-weighted sum equals the total.  Formula 1 curves hold
per-band intercepts and slopes, formulas 2 and 3 a total law with band
corrections (formula 3 as a power law of the flow fitted over the working
range).  Each curve's flow range starts where its quietest band reaches 3 dB
(a test room's measurement floor), at 1.5 m/s in the neck or above, and ends
at 7 m/s or at 250 Pa, whichever comes first.  Attenuation is the end reflection of the neck, plus the lining of a
plenum box where there is one.

Dampers.  Pressure curves per blade setting from a loss coefficient (0.4 open
up to 30 at 25 %), from 1 m/s up to 8 m/s or 900 Pa, and a grid of sound points over flow and pressure with a
total of 10 lg q + 20 lg dp - 5 dB and a spectrum falling with frequency.

Roof hoods.  Loss coefficient and a flow-noise law per band in velocity and
connection area, as the reference curve of each product.  Its flow range runs
from 2 m/s in the connection (or from where the quietest band reaches 3 dB) to
8 m/s.

Data conventions
----------------
Silencers are keyed ProductId:-1:0:-1:-1:-1.  Measured circular products carry
one measure (id 0) with the connection diameter, outer diameter and length in
the first entry of each array.  Rectangular-to-circular and low-build products
give the casing (or connection) width in Widths and height in OuterSizes2;
low-build products compute through the area-equal circular diameter held in
ConnectionSizes.  CalcData.Reserved holds the smallest width and height offered
by rectangular products.  LengthOption is written "yes" in lower case.  Room
devices are keyed ProductId:side:KeyPartB:0:KeyPartD:KeyPartE, where the last
three select the option; one ProductId stands for one model, variant and size.
"""

import json
import math
import os
import sys

MANUFACTURER = "Zentrasound demo"
BANDS = [63, 125, 250, 500, 1000, 2000, 4000, 8000]
A_WEIGHTING = [-26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1]
SOUND_SPEED = 343.0

HERE = os.path.dirname(os.path.abspath(__file__))

# Key parts of silencers: KeyPartA -1, KeyPartB 0, the rest -1.
SILENCER_KEY = (-1, 0, -1, -1, -1)


def lg(x):
    return math.log10(x)


def area_circle(d_mm):
    return math.pi / 4 * (d_mm / 1000.0) ** 2


def rounded(values, digits=2):
    return [round(v, digits) for v in values]


def whole(values):
    return [int(round(v)) for v in values]


# ---------------------------------------------------------------------------
# Circular lined silencers

# dB per metre with a 100 mm lining at three bore diameters, read off typical
# insertion-loss tables of lined circular silencers; in between and beyond,
# straight lines in lg(per metre) over lg(diameter).  315 mm, 1.2 m gives the
# anchor 4, 7.5, 15, 27.5, 40, 35, 24, 17 dB.
CIRC_TABLE_DIAMETERS = [100, 315, 800]
CIRC_ANCHOR = [4.0, 7.5, 15.0, 27.5, 40.0, 35.0, 24.0, 17.0]
CIRC_PER_METRE_100 = [
    [4.5, 9.0, 18.0, 30.0, 38.0, 42.0, 37.0, 28.0],
    [t / 1.2 for t in CIRC_ANCHOR],
    [2.0, 3.5, 6.5, 11.0, 14.0, 11.0, 7.0, 5.0],
]
# Lining thickness (mm) against 100 mm: the factor is (t / 100) ** exponent.
# A thin lining loses the low bands and part of the middle; above 2 kHz the
# bore alone decides.
LINING_EXPONENT = [1.0, 0.85, 0.6, 0.36, 0.2, 0.06, 0.0, 0.0]
# Flanking along the casing: attenuation bends toward 52 dB above 40 dB.
FLANKING_KNEE = 40.0
FLANKING_SPAN = 12.0


def soft_ceiling(a, knee=FLANKING_KNEE, span=FLANKING_SPAN):
    """Leaves values up to the knee alone and bends higher ones toward knee + span."""
    if a <= knee:
        return a
    return knee + span * (1.0 - math.exp(-(a - knee) / span))


def lining_factor(lining, k):
    return (lining / 100.0) ** LINING_EXPONENT[k]


def table_per_metre(d_mm, k):
    """dB per metre of band k at a 100 mm lining, interpolated in lg d."""
    ds = CIRC_TABLE_DIAMETERS
    i = 0 if d_mm <= ds[1] else 1
    x0, x1 = lg(ds[i]), lg(ds[i + 1])
    y0, y1 = lg(CIRC_PER_METRE_100[i][k]), lg(CIRC_PER_METRE_100[i + 1][k])
    return 10 ** (y0 + (y1 - y0) * (lg(d_mm) - x0) / (x1 - x0))


def lined_per_metre(d_mm, lining):
    return [table_per_metre(d_mm, k) * lining_factor(lining, k) for k in range(8)]


def lined_attenuation(d_mm, length_mm, lining, extra=None):
    per_metre = lined_per_metre(d_mm, lining)
    extra = extra or [0.0] * 8
    return [soft_ceiling(per_metre[k] * length_mm / 1000.0 + extra[k]) for k in range(8)]


# Flow noise: level at 10 m/s over 1 m2, and the growth per decade of velocity.
FLOW_NOISE_10 = [56, 55, 53, 51, 48, 45, 41, 36]
FLOW_NOISE_SLOPE = [50 + 1.5 * k for k in range(8)]
# Circular silencers: shape relative to 55 lg v + 10 lg A.
CIRC_NOISE_SHAPE = [2, 1, 0, -2, -5, -9, -14, -20]


def shape_at(shape, x):
    """The band shape at a fractional band index: linear between the bands,
    flat below the first band and along the last slope above the last."""
    if x <= 0:
        return shape[0]
    if x >= len(shape) - 1:
        return shape[-1] + (shape[-1] - shape[-2]) * (x - len(shape) + 1)
    i = int(math.floor(x))
    return shape[i] + (shape[i + 1] - shape[i]) * (x - i)


def circular_generation_rows(area_m2, offset, area_term_from=5):
    """Slope and intercept rows; the program adds 10 lg A itself from band
    area_term_from on (8 means never), so that part is left out there.  The
    shape is that of a 250 mm duct; in narrower ducts the spectrum moves up by
    lg2(250 / d) octaves (same Strouhal number), so that the high bands of small
    silencers stay above 0 dB at the reference velocity of 5 m/s."""
    d_mm = math.sqrt(4 * area_m2 / math.pi) * 1000.0
    shift = max(0.0, math.log2(250.0 / d_mm))
    slope, intercept = [], []
    for k in range(8):
        level_at_10 = 55 + shape_at(CIRC_NOISE_SHAPE, k - shift) + offset + 10 * lg(area_m2)
        if k >= area_term_from:
            level_at_10 -= 10 * lg(area_m2)
        slope.append(FLOW_NOISE_SLOPE[k])
        intercept.append(level_at_10 - FLOW_NOISE_SLOPE[k])
    return rounded(slope), rounded(intercept)


def pressure_points(d_mm, zeta, area_m2=None):
    """Two measured points at 4 and 10 m/s in the connection, exponent 1.9."""
    area = area_m2 if area_m2 else area_circle(d_mm)
    q1, q2 = round(area * 4.0 * 1000, 1), round(area * 10.0 * 1000, 1)
    v1 = q1 / 1000 / area
    dp1 = max(0.1, zeta * 0.6 * v1 ** 2)
    dp2 = dp1 * (q2 / q1) ** 1.9
    return q1, q2, round(dp1, 1), round(dp2, 1)


def lined_zeta(d_mm, length_mm, inlet=0.1):
    """Inlet and outlet plus friction along a perforated lining (lambda 0.035)."""
    return inlet + 0.035 * (length_mm / 1000.0) / (d_mm / 1000.0)


def circular_price(d_mm, length_mm, base=40.0, factor=1.0):
    return int(round(factor * (base + 0.25 * d_mm + 0.045 * length_mm + 0.00022 * d_mm * length_mm)))


# ---------------------------------------------------------------------------
# Rectangular baffle silencers

RECT_REFERENCE_LENGTH = 1000.0
RECT_THICKNESS_EXP = [1.1, 0.8, 0.55, 0.3, 0.1, 0.0, 0.0, 0.0]
RECT_GAP_EXP = [-0.6, -0.55, -0.6, -0.75, -0.95, -1.05, -1.1, -1.15]
RECT_SIDE_EXP = [-0.2, -0.15, -0.1, -0.3, 0.0, 0.0, 0.0, 0.0]
# The straight line in length passes through (L0, 0): the mid and high bands
# grow more slowly than in proportion to length (flanking along the casing
# takes over toward 50 dB), the low bands almost in proportion.
RECT_L0 = [-200, -200, -300, -450, -550, -550, -450, -400]
RECT_A0 = [0] * 8
# Below these gaps (mm) a band gains nothing more: flanking, not the lining, decides.
RECT_GAP_THRESHOLD = [0, 0, 60, 95, 100, 100, 90, 85]
RECT_ANCHOR = [6, 11, 20, 34, 40, 38, 29, 20]  # 200 mm baffles, 100 mm gaps, 1.5 m
# The sized family a little lower in the middle, so that 2 m with 100 mm gaps
# stays off its 50 dB cap but in one band.
SIZED_ANCHOR = [6, 11, 20, 34, 38, 36, 27, 19]


def rect_model_rows(band_factor=None):
    """The ten coefficient rows (K, a, b, c, L0, A0, g, m, i, unused)."""
    band_factor = band_factor or [1.0] * 8
    rows = [[0.0] * 8 for _ in range(10)]
    for k in range(8):
        r = (1500 - RECT_REFERENCE_LENGTH) / (RECT_REFERENCE_LENGTH - RECT_L0[k])
        a_ref = (RECT_ANCHOR[k] + RECT_A0[k] * r) / (1 + r)
        # the anchor gap, or the threshold where the anchor lies below it
        K = band_factor[k] * a_ref / (200 ** RECT_THICKNESS_EXP[k] * max(100, RECT_GAP_THRESHOLD[k]) ** RECT_GAP_EXP[k])
        rows[0][k] = K
        rows[1][k] = RECT_THICKNESS_EXP[k]
        rows[2][k] = RECT_GAP_EXP[k]
        rows[3][k] = RECT_SIDE_EXP[k]
        rows[4][k] = RECT_L0[k]
        rows[5][k] = RECT_A0[k]
        g = RECT_GAP_THRESHOLD[k]
        rows[6][k] = g
        if g > 0:
            if RECT_THICKNESS_EXP[k] == 0 and RECT_SIDE_EXP[k] == 0:
                rows[8][k] = K * g ** RECT_GAP_EXP[k]  # flat below the threshold
            else:
                rows[8][k] = 1000.0  # falls back to the power law at the threshold
    return [rounded(row, 6) for row in rows]


# Bend term of a 300 mm bend: 200 mm baffles, 100 mm gaps, 600 mm wide.
BEND_ANCHOR = [3, 5, 8, 11, 13, 14, 12, 10]
BEND_THICKNESS_EXP = [0.9, 0.7, 0.5, 0.3, 0.1, 0.0, 0.0, 0.0]
BEND_GAP_EXP = [-0.3, -0.3, -0.35, -0.4, -0.45, -0.5, -0.5, -0.5]
BEND_WIDTH_EXP = [0.35, 0.3, 0.2, 0.1, 0.0, 0.0, 0.0, 0.0]


def bend_model_rows(band_factor=None):
    band_factor = band_factor or [1.0] * 8
    rows = [[0.0] * 8 for _ in range(10)]
    for k in range(8):
        rows[0][k] = band_factor[k] * BEND_ANCHOR[k] / (
            200 ** BEND_THICKNESS_EXP[k] * 100 ** BEND_GAP_EXP[k] * 600 ** BEND_WIDTH_EXP[k])
        rows[1][k] = BEND_THICKNESS_EXP[k]
        rows[2][k] = BEND_GAP_EXP[k]
        rows[9][k] = BEND_WIDTH_EXP[k]
    return [rounded(row, 6) for row in rows]


def rect_generation_rows(offset=0.0):
    """Supply slope/intercept, exhaust slope/intercept, circular rows empty."""
    slope = FLOW_NOISE_SLOPE
    supply = [FLOW_NOISE_10[k] + offset - slope[k] for k in range(8)]
    exhaust = [FLOW_NOISE_10[k] + offset + 1 - slope[k] for k in range(8)]
    return [rounded(slope), rounded(supply), rounded(slope), rounded(exhaust), [0.0] * 8, [0.0] * 8]


# Sized rectangular family: 200 mm baffles, gap c in mm, length d in m.
SIZED_BAFFLE = 200
SIZED_LENGTH_OFFSET = 0.1
SIZED_LOW_GAP_EXP = [-0.25, -0.35, -0.5, -0.45]
SIZED_HIGH_GAP_EXP = [-0.005, -0.006, -0.007, -0.008]  # bands 4..7, exponential in the gap
SIZED_HIGH_LENGTH_EXP = [0.0, 0.85, 0.8, 0.75]  # bands 5..7
SIZED_SHORT_ADDITION = [2, 2, 1.5, 1, 1, 0.5, 0.5, 0.5]


def sized_rect_data(factor=1.0, inlet_loss=0.25):
    a, b, w = [0.0] * 8, [0.0] * 8, [0.0] * 8
    d = 1.5
    for k in range(4):
        b[k] = SIZED_LOW_GAP_EXP[k]
        a[k] = factor * (SIZED_ANCHOR[k] - 1) / d / 100 ** b[k]
    b[4] = SIZED_HIGH_GAP_EXP[0]
    a[4] = factor * SIZED_ANCHOR[4] / ((d - SIZED_LENGTH_OFFSET) * math.exp(b[4] * 100))
    for k in range(5, 8):
        b[k] = SIZED_HIGH_GAP_EXP[k - 4]
        w[k] = SIZED_HIGH_LENGTH_EXP[k - 4]
        a[k] = factor * SIZED_ANCHOR[k] / ((d - SIZED_LENGTH_OFFSET) ** w[k] * math.exp(b[k] * 100))

    # Generation: supply over the gap velocity, exhaust as a quadratic in the
    # gap over the face velocity, both equal to the baffle law above.
    slope = FLOW_NOISE_SLOPE
    supply_intercept = [FLOW_NOISE_10[k] - slope[k] for k in range(8)]
    qa, qb, qc = [0.0] * 8, [0.0] * 8, [0.0] * 8
    gaps = (50.0, 100.0, 200.0)
    for k in range(8):
        ys = [slope[k] * lg((c + SIZED_BAFFLE) / c) + FLOW_NOISE_10[k] + 1 - slope[k] for c in gaps]
        qa[k], qb[k], qc[k] = quadratic_through(gaps, ys)

    # Friction in face-velocity terms: lambda/Dh * (free-area ratio)^2 per metre,
    # lambda 0.04, Dh = 2 * gap; as a power of the gap fitted at 50 and 200 mm.
    def friction_per_metre(c):
        return 0.04 / (2 * c / 1000.0) * ((c + SIZED_BAFFLE) / c) ** 2

    exponent = math.log(friction_per_metre(50) / friction_per_metre(200)) / math.log(50 / 200.0)
    factor_int = int(round(friction_per_metre(50) / 50 ** exponent))
    # Inlet and outlet: k_in (R - 1) R + (R - 1)^2 with R the width ratio.
    calc = {
        "FrictionLengthOffset": 0.05,
        "AttenuationLengthOffset": SIZED_LENGTH_OFFSET,
        "InletWidthReduction": SIZED_BAFFLE,
        "SizedAttenuationRows": [rounded(a, 6), rounded(b, 6), rounded(w, 6)],
        "FrictionFactor": factor_int,
        "FrictionExponent": round(exponent, 4),
        "InletQuadratic": round(inlet_loss + 1.0, 4),
        "InletLinear": round(-(inlet_loss + 2.0), 4),
        "InletConstant": 1.0,
        "SizedGenerationRows": [rounded(slope), rounded(supply_intercept), rounded(qa, 8), rounded(qb, 6),
                                rounded(qc, 4), rounded(slope), rounded(SIZED_SHORT_ADDITION)],
    }
    return calc


def quadratic_through(xs, ys):
    (x0, x1, x2), (y0, y1, y2) = xs, ys
    denom = (x0 - x1) * (x0 - x2) * (x1 - x2)
    a = (x2 * (y1 - y0) + x1 * (y0 - y2) + x0 * (y2 - y1)) / denom
    b = (x2 * x2 * (y0 - y1) + x1 * x1 * (y2 - y0) + x0 * x0 * (y1 - y2)) / denom
    c = (x1 * x2 * (x1 - x2) * y0 + x2 * x0 * (x2 - x0) * y1 + x0 * x1 * (x0 - x1) * y2) / denom
    return a, b, c


# ---------------------------------------------------------------------------
# Sized circular families

# Lined duct sections attenuate about half as much per metre as the silencers.
SIZED_CIRC_FACTOR = 0.5
SIZED_CIRC_FIT_DIAMETERS = [80, 100, 112, 125, 150, 160, 200, 250, 300, 315, 400, 500]
SIZED_CIRC_END_TERM = [0.5, 0.5, 0.5, 0.5, 0.3, 0.3, 0.3, 0.3]


def least_squares(xs, ys):
    n = len(xs)
    mx, my = sum(xs) / n, sum(ys) / n
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    return slope, my - slope * mx


def duct_rows(lining, factor):
    """Rows r1..r8 (7, 7, 4, 4, 7, 7, 4, 4 values) of one coefficient variant."""
    r1, r2, r5, r6 = [], [], [], []
    for k in range(7):
        # per metre as a power of D (least squares over the table diameters)
        xs = [lg(d / 1000.0) for d in SIZED_CIRC_FIT_DIAMETERS]
        ys = [lg(factor * lined_per_metre(d, lining)[k]) for d in SIZED_CIRC_FIT_DIAMETERS]
        slope, intercept = least_squares(xs, ys)
        r1.append(slope)
        r2.append(intercept)
        r5.append(0.0)
        r6.append(lg(SIZED_CIRC_END_TERM[k]))
    r3, r4, r7, r8 = [], [], [], []
    for j in range(4):
        k = j + 4
        # length exponent 0.8 * (D)^-0.15: just below 1, smaller for wide ducts
        r3.append(-0.15)
        r4.append(lg(0.8))
        # lg of the attenuation of one metre, as a power of D (least squares)
        xs, ys = [], []
        # the program uses the power law from 300 mm (1 kHz), 250 mm (2 and 4 kHz), always at 8 kHz
        smallest = {4: 300, 5: 250, 6: 250, 7: 0}[k]
        for d in SIZED_CIRC_FIT_DIAMETERS:
            if d < smallest:
                continue
            per_metre = factor * lined_per_metre(d, lining)[k]
            xs.append(lg(d / 1000.0))
            ys.append(lg(lg(max(per_metre, 1.5))))
        slope, intercept = least_squares(xs, ys)
        r7.append(slope)
        r8.append(intercept)
    return [rounded(r, 6) for r in (r1, r2, r3, r4, r5, r6, r7, r8)]


def sized_circ_attenuation(rows, d_mm, length_mm):
    """What the program computes from the rows (for --check)."""
    r1, r2, r3, r4, r5, r6, r7, r8 = rows
    D, L = d_mm / 1000.0, length_mm / 1000.0
    result = []
    for k in range(8):
        linear = k <= 3 or (k == 4 and d_mm < 300) or (k in (5, 6) and d_mm < 250)
        if linear:
            S = 10 ** (r1[k] * lg(D) + r2[k])
            C = 10 ** (r5[k] * lg(D) + r6[k])
            a = S * L + C
        else:
            j = k - 4
            S = 10 ** (r3[j] * lg(D) + r4[j])
            C = 10 ** (r7[j] * lg(D) + r8[j])
            a = 10 ** (S * lg(L) + C)
        result.append(min(a, 60.0))
    return result


# ---------------------------------------------------------------------------
# Record building


def product(pid, cls, model, name, key=SILENCER_KEY, **fields):
    a, b, c, d, e = key
    rec = {
        "ProductId": pid,
        "KeyPartA": a,
        "KeyPartB": b,
        "KeyPartC": c,
        "KeyPartD": d,
        "KeyPartE": e,
        "ClassName": cls,
        "ModelName": model,
        "ProductName": name,
        "Manufacturer": MANUFACTURER,
    }
    for k, v in fields.items():
        if v is None:
            continue
        if k == "Description":
            v = description_markup(model, v)
        rec[k] = v
    return rec


def description_markup(model, text):
    """A product description in the catalogue's paragraph markup: the model as
    heading, then the text as a normal paragraph."""
    return ('<Paragraph Format="Header">%s</Paragraph>'
            '<Paragraph Format="Text">%s</Paragraph>' % (model, text))


def measure(connection, outer=0, length=0, width=0, outer2=0, measure_id=0):
    def six(v):
        return [v, 0, 0, 0, 0, 0]

    m = {"MeasureId": measure_id, "ConnectionSizes": six(int(connection))}
    if outer:
        m["OuterSizes1"] = six(outer)
    if outer2:
        m["OuterSizes2"] = six(outer2)
    if length:
        m["Lengths"] = six(length)
    if width:
        m["Widths"] = six(width)
    return m


def standard_lengths(lengths):
    lengths = list(lengths)[:10]
    return lengths + [0] * (10 - len(lengths))


# ---------------------------------------------------------------------------
# Silencer.json

def circ_straight_family(first_id, model, description, variant, lining, sizes, group=0, length_option=None,
                         baffle=None, noise_offset=0.0, price_factor=1.0, cls="VCircSilencer"):
    """Measured circular straight silencers, one record per diameter and length."""
    records = []
    pid = first_id
    for d, lengths in sizes:
        for length in lengths:
            t = baffle(d) if baffle else 0
            if t:
                # two half channels beside a centre baffle, lined from both sides
                d_eff = (d - t) / 2.0
                att = lined_attenuation(d_eff * 1.6, length, 100)
                zeta = 0.55 + lined_zeta(d_eff * 1.6, length, 0.0)
                outer = d + 2 * 100
                area = area_circle(d) - t / 1000.0 * d / 1000.0
                slope, intercept = circular_generation_rows(area, noise_offset + 3)
            else:
                att = lined_attenuation(d, length, lining)
                zeta = lined_zeta(d, length)
                outer = d + 2 * lining + 10
                slope, intercept = circular_generation_rows(area_circle(d), noise_offset)
            q1, q2, p1, p2 = pressure_points(d, zeta)
            desc = description + (" Centre baffle %d mm." % t if t else "")
            records.append(product(
                pid, cls, model, "%s %d-%d" % (model, d, length),
                Description=desc,
                LengthOption=length_option,
                ConnectionVariant=variant,
                FlowPoint1=q1, FlowPoint2=q2, PressurePoint1=p1, PressurePoint2=p2,
                Price=circular_price(d, length, factor=price_factor),
                BaffleThickness=t or None,
                Attenuation=rounded(att, 1),
                Measures=[measure(d, outer=outer, length=length)],
                CalcData={"GenerationRows": [[0.0] * 8] * 4 + [slope, intercept],
                          "StandardLengths": standard_lengths(lengths)},
                ProductGroup=group or None,
            ))
            pid += 1
    return records


def sized_circular_products():
    out = []
    families = [
        # id, model, description, connection table, standard lengths, factor
        (112481, "ZLD", "Lined circular duct section, built to length. Connection by the outer diameter; "
                        "25 mm lining up to 315 mm, 50 mm above.",
         [1000, 1200, 1500, 2000], 1.0),
        (112529, "ZLM", "Lined circular duct section with 50 mm lining, built to length.",
         [1000, 1500, 2000], 1.05),
        (112530, "ZLT", "Lined circular duct section with 25 mm lining, built to length.",
         [1000, 1500, 2000], 0.95),
    ]
    for pid, model, desc, lengths, factor in families:
        slope, intercept = circular_generation_rows(area_circle(200), -1, area_term_from=8)
        out.append(product(
            pid, "VCircSilencer", model, model,
            Description=desc,
            ConnectionVariant="Safe",
            Price=0,
            CalcData={
                "GenerationRows": [[0.0] * 8] * 4 + [slope, intercept],
                "StandardLengths": standard_lengths(lengths),
                "DuctRows": [duct_rows(25, SIZED_CIRC_FACTOR * factor), duct_rows(50, SIZED_CIRC_FACTOR * factor)],
            },
        ))
    return out


def circ_bend_family(first_id, model, description, variant, diameters, length_option=None):
    records = []
    pid = first_id
    bend_extra = [0, 0.5, 1, 2, 4, 6, 7, 7]
    for d in diameters:
        length = int(max(400, 1.5 * d + 200) // 50 * 50)
        extra = [e * min(1.0, d / 250.0) ** 0.5 for e in bend_extra]
        att = lined_attenuation(d, length, 50, extra)
        zeta = 0.45 + lined_zeta(d, length, 0.0)
        q1, q2, p1, p2 = pressure_points(d, zeta)
        # bends: the program adds no area term, so all bands carry it
        slope, intercept = circular_generation_rows(area_circle(d), 4, area_term_from=8)
        records.append(product(
            pid, "VCircBendSilencer", model, "%s %d" % (model, d),
            Description=description,
            LengthOption=length_option,
            ConnectionVariant=variant,
            FlowPoint1=q1, FlowPoint2=q2, PressurePoint1=p1, PressurePoint2=p2,
            Price=circular_price(d, length, base=70),
            Attenuation=rounded(att, 1),
            Measures=[measure(d, outer=d + 110, length=length)],
            CalcData={"GenerationRows": [[0.0] * 8] * 4 + [slope, intercept],
                      "StandardLengths": standard_lengths([length])},
        ))
        pid += 1
    return records


def rect_circ_family(first_id, model, description, variant, sizes):
    """Rectangular casing with baffles and circular spigots."""
    records = []
    pid = first_id
    chamber = [2, 3, 3, 2, 1, 0, 0, 0]
    for d, lengths in sizes:
        width = int(math.ceil((2.2 * d + 100) / 50.0) * 50)
        height = int(math.ceil((d + 100) / 50.0) * 50)
        for length in lengths:
            att = lined_attenuation(d, length, 100, chamber)
            zeta = 1.1 + lined_zeta(d, length, 0.0)
            q1, q2, p1, p2 = pressure_points(d, zeta)
            slope, intercept = circular_generation_rows(area_circle(d), 2)
            records.append(product(
                pid, "VRectCircSilencer", model, "%s %d-%d" % (model, d, length),
                Description=description,
                ConnectionVariant=variant,
                FlowPoint1=q1, FlowPoint2=q2, PressurePoint1=p1, PressurePoint2=p2,
                Price=circular_price(d, length, base=90, factor=1.3),
                Attenuation=rounded(att, 1),
                Measures=[measure(d, outer=d, length=length, width=width, outer2=height)],
                CalcData={"GenerationRows": [[0.0] * 8] * 4 + [slope, intercept],
                          "StandardLengths": standard_lengths(lengths)},
            ))
            pid += 1
    return records


def low_build_family(first_id, model, description, variant, sizes, lengths):
    """Low rectangular silencers; the connection is W x H, computed through the
    area-equal circular diameter."""
    records = []
    pid = first_id
    for w, h in sizes:
        d_eq = int(round(math.sqrt(4 * w * h / math.pi)))
        d_h = 2.0 * w * h / (w + h)  # hydraulic diameter drives the attenuation
        for length in lengths:
            att = lined_attenuation(d_h * 1.15, length, 50, [1, 1, 1, 0, 0, 0, 0, 0])
            zeta = 1.3 + lined_zeta(d_h, length, 0.0)
            q1, q2, p1, p2 = pressure_points(d_eq, zeta, area_m2=w * h / 1e6)
            slope, intercept = circular_generation_rows(w * h / 1e6, 1)
            records.append(product(
                pid, "VRectLowBuildSilencer", model, "%s %dx%d-%d" % (model, w, h, length),
                Description=description,
                ConnectionVariant=variant,
                FlowPoint1=q1, FlowPoint2=q2, PressurePoint1=p1, PressurePoint2=p2,
                Price=circular_price(d_eq, length, base=80, factor=1.2),
                Attenuation=rounded(att, 1),
                Measures=[measure(d_eq, outer=h + 100, length=length, width=w, outer2=h)],
                CalcData={"Reserved": [w, h, 0, 0, 0, 0],
                          "GenerationRows": [[0.0] * 8] * 4 + [slope, intercept],
                          "StandardLengths": standard_lengths(lengths)},
            ))
            pid += 1
    return records


# Up to 2 m: longer baffle silencers gain little over the flanking limit.
RECT_STRAIGHT_LENGTHS = [500, 750, 1000, 1250, 1500, 2000]
SIZED_RECT_LENGTHS = [500, 1000, 1500, 2000]
RECT_BEND_LENGTHS = [150, 300, 500, 750, 1000, 1500, 2000]


def rect_family(pid, cls, model, name, description, variant, group, *, prefix, min_t, max_t, min_gap, max_gap,
                side_baffles=0, thickness_reduction=0, length_deduction=0, inlet_loss=0.5, shape="",
                length_option=None, band_factor=None, noise_offset=0.0, lengths=RECT_STRAIGHT_LENGTHS,
                baffle=200, min_size=(200, 200), sized=None):
    calc = {
        "MinGap": min_gap,
        "MaxGap": max_gap,
        "Reserved": [min_size[0], min_size[1], 0, 0, 0, 0],
        "RectModel": rect_model_rows(band_factor),
        "ReferenceLength": RECT_REFERENCE_LENGTH,
        "GenerationRows": rect_generation_rows(noise_offset),
        "StandardLengths": standard_lengths(lengths),
    }
    if sized:
        calc.update(sized)
    return product(
        pid, cls, model, name,
        Description=description,
        LengthOption=length_option,
        ConnectionVariant=variant,
        SideBaffles=side_baffles or None,
        ThicknessReduction=thickness_reduction or None,
        LengthDeduction=length_deduction or None,
        MinBaffleThickness=min_t,
        MaxBaffleThickness=max_t,
        InletLossFactor=inlet_loss,
        CodePrefix=prefix or None,
        BaffleThickness=baffle,
        CalcData=calc,
        BaffleShapeText=shape or None,
        ProductGroup=group or None,
    )


def bend_family(pid, model, name, description, variant, group, *, prefix, min_t, max_t, min_gap, max_gap,
                inlet_loss=0.25, length_option=None, band_factor=None):
    return product(
        pid, "VRectBendSilencer", model, name,
        Description=description,
        LengthOption=length_option,
        ConnectionVariant=variant,
        MinBaffleThickness=min_t,
        MaxBaffleThickness=max_t,
        InletLossFactor=inlet_loss,
        CodePrefix=prefix,
        BaffleThickness=200,
        CalcData={
            "MinGap": min_gap,
            "MaxGap": max_gap,
            "Reserved": [300, 200, 0, 0, 0, 0],
            "RectModel": bend_model_rows(band_factor),
            "GenerationRows": rect_generation_rows(4.0),
            "StandardLengths": standard_lengths(RECT_BEND_LENGTHS),
        },
        BaffleShapeText="r",
        ProductGroup=group,
    )


def silencer_records():
    out = []
    small = [80, 100, 125, 160, 200]
    medium = [250, 315, 400, 500, 630]
    out += circ_straight_family(
        30101, "ZRD", "Circular silencer, perforated inner tube, 50 mm mineral wool lining, safe connection.",
        "Safe", 50,
        [(d, [300, 600, 900, 1200]) for d in small] + [(d, [600, 900, 1200, 1500]) for d in medium]
        + [(d, [900, 1200, 1500]) for d in (800, 1000)])
    out += circ_straight_family(
        30301, "ZRT", "Circular silencer with 25 mm lining for transfer connections.",
        "Transfer", 25, [(d, [600, 900, 1200]) for d in (100, 125, 160, 200, 250, 315, 400, 500)],
        price_factor=0.85)
    out += circ_straight_family(
        30501, "ZRX", "Circular silencer, 50 mm lining, delivered with a 100 mm connection extension.",
        "Safe", 50, [(d, [900, 1200]) for d in (125, 160, 200, 250, 315, 400)], length_option="yes",
        price_factor=1.1)
    out += circ_straight_family(
        30701, "ZRG", "Circular silencer with 100 mm lining and open perforation (higher flow noise).",
        "Safe", 100, [(d, [900, 1200, 1500]) for d in (160, 200, 250, 315, 400, 500)], group=264,
        price_factor=1.2)
    out += circ_straight_family(
        30901, "ZRK", "Large circular silencer with a lined centre baffle.",
        "Safe", 100, [(d, [1200, 1500]) for d in (400, 500, 630, 800, 1000)],
        baffle=lambda d: 100 if d <= 500 else (150 if d <= 800 else 200), price_factor=1.4)
    out += sized_circular_products()
    out += rect_circ_family(
        31101, "ZQR", "Rectangular casing with lined baffles and circular spigots.",
        "Safe", [(d, [900, 1200]) for d in (160, 200, 250, 315, 400, 500, 630)])
    out += low_build_family(
        31301, "ZLB", "Low-build rectangular silencer for ceiling voids, 50 mm lining.", "Safe",
        [(400, 200), (500, 200), (600, 250), (800, 250), (1000, 300)], [900, 1200])
    out += circ_bend_family(
        31501, "ZBB", "Circular 90 degree bend silencer with 50 mm lining.", "Safe",
        [100, 125, 160, 200, 250, 315, 400, 500, 630])
    out += circ_bend_family(
        31701, "ZBT", "Circular bend silencer for transfer connections, with connection extension.", "Transfer",
        [125, 160, 200, 250, 315, 400], length_option="yes")

    perforated = [1, 1, 1, 1, 1, 0.92, 0.85, 0.8]
    film = [1, 1, 1, 1, 0.95, 0.85, 0.75, 0.7]
    out.append(rect_family(
        18166, "VRectSilencer", "ZBA", "ZBA Bt/Bd W H L C",
        "Baffle silencer with round-nosed baffle option (round inlet).", "Safe", 131,
        prefix="A", min_t=100, max_t=300, min_gap=50, max_gap=250, inlet_loss=0.85, shape="r"))
    out.append(rect_family(
        97158, "VRectSilencer", "ZMT", "ZMT W H L C",
        "Modular baffle silencer, type T frames.", "Safe", 1720,
        prefix="T", min_t=100, max_t=300, min_gap=60, max_gap=200, band_factor=perforated))
    out.append(rect_family(
        97159, "VRectSilencer", "ZMK", "ZMK W H L C",
        "Modular baffle silencer for transfer openings.", "Transfer", 1721,
        prefix="K", min_t=100, max_t=250, min_gap=60, max_gap=200, band_factor=perforated))
    out.append(rect_family(
        97160, "VRectOffsetSilencer", "ZMP", "ZMP W H L C",
        "Modular baffle silencer with offset casing.", "Safe", 1722,
        prefix="P", min_t=100, max_t=300, min_gap=60, max_gap=200, band_factor=perforated))
    out.append(rect_family(
        111935, "VRectSilencer", "ZSA", "ZSA",
        "Baffle silencer sized to the requirement: 200 mm baffles, air gap chosen for the duty.", "Safe", 0,
        prefix="S", min_t=200, max_t=200, min_gap=50, max_gap=200, lengths=SIZED_RECT_LENGTHS,
        min_size=(500, 300), sized=sized_rect_data()))
    out.append(rect_family(
        111936, "VRectSilencer", "ZSB", "ZSB",
        "Sized baffle silencer with film-faced baffles for hygienic installations.", "Transfer", 2277,
        prefix="H", min_t=200, max_t=200, min_gap=50, max_gap=200, band_factor=film,
        lengths=SIZED_RECT_LENGTHS, min_size=(500, 300), sized=sized_rect_data(0.92, 0.3)))
    out.append(rect_family(
        32001, "VRectSilencer", "ZBS", "ZBS Bt/Bd W H L C",
        "Baffle silencer with side baffles on both walls; 100 mm connection frames.", "Safe", 1723,
        prefix="S", min_t=100, max_t=300, min_gap=50, max_gap=250, side_baffles=1, length_option="yes"))
    out.append(rect_family(
        32002, "VRectSilencer", "ZBE", "ZBE Bt/Bd W-H-L-C",
        "Baffle silencer with slim sheet-framed baffles; the first 100 mm hold the frame.", "Transfer", 2276,
        prefix="", min_t=100, max_t=250, min_gap=40, max_gap=200, thickness_reduction=10, length_deduction=100,
        band_factor=perforated))
    out.append(rect_family(
        32003, "VRectSilencer", "ZBH", "ZBH-WHLC",
        "Heavy baffle silencer for plant rooms, baffles up to 400 mm.", "Safe", 133,
        prefix="H", min_t=200, max_t=400, min_gap=80, max_gap=300, noise_offset=1.0,
        band_factor=[1.1, 1.08, 1.05, 1, 1, 1, 1, 1]))
    out.append(rect_family(
        32004, "VRectOffsetSilencer", "ZOS", "ZOS Bt/Bd W H L",
        "Offset baffle silencer with side baffles.", "Safe", 2277,
        prefix="O", min_t=100, max_t=300, min_gap=50, max_gap=250, side_baffles=1))
    out.append(rect_family(
        32005, "VRectSilencer", "ZBF", "ZBF Bt/Bd W H L C",
        "Baffle silencer with film-faced baffles.", "Safe", 2276,
        prefix="F", min_t=100, max_t=300, min_gap=50, max_gap=250, band_factor=film, noise_offset=1.0))

    out.append(bend_family(
        97161, "ZKM", "ZKM W H L1 L2 C", "Modular 90 degree baffle bend.", "Safe", 1720,
        prefix="M", min_t=100, max_t=300, min_gap=60, max_gap=200))
    out.append(bend_family(
        32101, "ZKB", "ZKB Bt/Bd W H L1 L2 C", "90 degree baffle bend silencer.", "Safe", 131,
        prefix="B", min_t=100, max_t=300, min_gap=50, max_gap=250))
    out.append(bend_family(
        32102, "ZKT", "ZKT Bt/Bd W H L1 L2 C", "Baffle bend silencer for transfer connections, "
        "delivered with connection frames.", "Transfer", 1722,
        prefix="T", min_t=100, max_t=250, min_gap=50, max_gap=200, length_option="yes", band_factor=film))
    return out


# ---------------------------------------------------------------------------
# Air terminal devices (KLIMOR.json)

GROUP_MINUS_4 = {99, 101, 102, 103, 791, 2116, 2120, 2292, 2293}
CLASS_SHAPE = {
    "diffuser": [-4, 0, 2, 1, -2, -6, -11, -17],
    "grille": [-6, -2, 1, 2, 0, -4, -9, -15],
    "lowimpulse": [0, 2, 1, -2, -6, -11, -17, -24],
    "valve": [-3, 0, 2, 2, 0, -4, -9, -15],
}
BOX_LINING = [1, 2, 4, 6, 8, 8, 7, 6]


def throttle_ratio(order):
    """Loss at a damper setting against the open setting."""
    return math.exp(3.3 * (100 - order) / 100.0)


CURVE_ORDER = {1: 100, 20: 100, 2: 25, 3: 50, 4: 75, 5: 0, 6: 30, 7: 35, 8: 40, 9: 45, 10: 55, 11: 60, 12: 65,
               13: 70, 14: 80, 15: 85, 17: 20, 18: 90, 19: 10}


def band_corrections(shape):
    total = 10 * lg(sum(10 ** ((shape[k] + A_WEIGHTING[k]) / 10) for k in range(8)))
    return [shape[k] - total for k in range(8)]


def end_reflection(d_mm):
    d = d_mm / 1000.0
    return [10 * lg(1 + (0.8 * SOUND_SPEED / (math.pi * f * d)) ** 1.88) for f in BANDS]


# Lowest band level a curve's flow range may start at, dB: below it a
# measurement only shows the test room's floor.
MEASUREMENT_FLOOR = 3.0
LOWEST_NECK_VELOCITY = 1.5
HIGHEST_NECK_VELOCITY = 7.0
# Highest pressure drop a device curve is measured to, Pa.
HIGHEST_DEVICE_PRESSURE = 250.0


def device_curve(cid, neck_area, zeta_open, level_const, corr, kind, q_lo, q_hi):
    ratio = throttle_ratio(CURVE_ORDER[cid])
    k = zeta_open * ratio * 0.6 / (1e6 * neck_area ** 2)
    # LwA = const + 10 lg A + 55 lg v + 18 lg(ratio), v = q / (1000 A)
    A = level_const + 10 * lg(neck_area) + 18 * lg(ratio) - 55 * lg(1000 * neck_area)
    B = 55.0
    curve = {
        "CurveId": cid,
        "PressureCoefficient": round(k, 8),
        "TotalIntercept": round(A, 3),
        "TotalSlope": B,
        "CurveFlow1": round(q_lo, 1),
        "CurveFlow2": round(q_hi, 1),
        "CurvePressure1": round(k * q_lo ** 2, 2),
        "CurvePressure2": round(k * q_hi ** 2, 2),
        "PressureFactor": 1.0,
        "BandCorrection": rounded(corr, 2),
    }
    if kind == 1:
        # band slopes rise with frequency; intercepts meet the total law at the middle of the range
        q_mid = math.sqrt(q_lo * q_hi)
        slopes = [52.0 + k for k in range(8)]
        curve["BandIntercept"] = rounded([A + B * lg(q_mid) + corr[k] - slopes[k] * lg(q_mid)
                                          for k in range(8)], 3)
        curve["BandSlope"] = slopes
    elif kind == 3:
        l_lo, l_hi = A + B * lg(q_lo), A + B * lg(q_hi)
        exponent = math.log(l_lo / l_hi) / math.log(q_lo / q_hi)
        curve["PowerCoefficient"] = round(l_lo / q_lo ** exponent, 6)
        curve["PowerExponent"] = round(exponent, 6)
    return curve


def device_band_levels(curve, kind, q, group_correction):
    """Band levels the program computes on this curve at flow q (l/s)."""
    if kind == 1:
        return [curve["BandIntercept"][k] + curve["BandSlope"][k] * lg(q) for k in range(8)]
    total = curve["TotalIntercept"] + curve["TotalSlope"] * lg(q)
    return [total + curve["BandCorrection"][k] + group_correction for k in range(8)]


def device_curves(neck_area, zeta_open, level_const, shape, kind, curve_ids, group_correction=0):
    """The curves of one device.  Each curve's flow range runs from where its
    quietest band reaches the measurement floor (at least 1.5 m/s in the neck)
    up to 7 m/s or to 250 Pa, whichever comes first."""
    corr = band_corrections(CLASS_SHAPE[shape])
    curves = []
    for cid in curve_ids:
        zeta = zeta_open * throttle_ratio(CURVE_ORDER[cid])
        v_hi = min(HIGHEST_NECK_VELOCITY, math.sqrt(HIGHEST_DEVICE_PRESSURE / (0.6 * zeta)))
        q_hi = neck_area * v_hi * 1000
        v_lo = LOWEST_NECK_VELOCITY
        while True:
            q_lo = neck_area * v_lo * 1000
            curve = device_curve(cid, neck_area, zeta_open, level_const, corr, kind, q_lo, q_hi)
            if min(device_band_levels(curve, kind, curve["CurveFlow1"], group_correction)) >= MEASUREMENT_FLOOR:
                break
            v_lo = round(v_lo + 0.1, 1)
            if v_lo >= v_hi / 1.2:
                raise SystemExit("device curve %d: too quiet for a flow range" % cid)
        curves.append(curve)
    return curves


# Option keys: (KeyPartB, KeyPartD, KeyPartE, loss factor, level offset)
NO_OPTION = [(0, 0, -1, 1.0, 0.0)]

TERMINAL_FAMILIES = [
    # model, class, device group, product group, curve kind, shape, loss, level, box,
    # variants, sizes, supply options, exhaust options (None: supply only), curve ids, flow pattern
    dict(model="ZDC", cls="VCircDiffusorCirc", dg=182, pg=790, kind=1, shape="diffuser", zeta=3.0, level=20,
         box=False, variants=["Ceiling, white", "Ceiling, perforated face"], sizes=[125, 160, 200, 250, 315],
         supply=[(1, 0, -1, 1.0, 0.0), (3, 0, -1, 1.1, 1.0), (4, 0, -1, 1.2, 1.5)], exhaust=NO_OPTION,
         curves=[1, 4, 3, 2], pattern=1),
    dict(model="ZDK", cls="VCircDiffusorCirc", dg=182, pg=794, kind=2, shape="diffuser", zeta=3.5, level=21,
         box=False, variants=["Swirl"], sizes=[160, 200, 250, 315],
         supply=[(2, 0, -1, 1.0, 0.0)], exhaust=NO_OPTION, curves=[1, 4, 3, 2], pattern=2),
    dict(model="ZDN", cls="VCircDiffusorCircBox", dg=183, pg=69, kind=2, shape="diffuser", zeta=4.5, level=22,
         box=True, variants=["Nozzle diffuser with plenum box"], sizes=[160, 200, 250, 315, 400],
         supply=[(0, 0, 2, 1.0, 0.0), (0, 0, 4, 1.05, 0.5), (0, 0, 5, 1.1, 1.0), (0, 0, 6, 1.15, 1.5)],
         exhaust=[(0, 0, 0, 1.0, 0.0)], curves=[20, 14, 3, 17], pattern=3),
    dict(model="ZDY", cls="VCircDiffusorCircCyl", dg=183, pg=70, kind=3, shape="diffuser", zeta=4.0, level=21,
         box=True, variants=["Cylinder diffuser"], sizes=[200, 250, 315],
         supply=[(0, 0, 2, 1.0, 0.0), (0, 0, 6, 1.1, 1.0)], exhaust=[(0, 0, -1, 1.0, 0.0)],
         curves=[1, 4, 3, 2], pattern=4),
    dict(model="ZDQ", cls="VRectDiffusorCirc", dg=184, pg=102, kind=1, shape="diffuser", zeta=3.2, level=24,
         box=False, variants=["Square face 600", "Square face 625"], sizes=[160, 200, 250, 315],
         supply=[(0, 0, 7, 1.3, 2.0), (0, 0, 9, 1.1, 1.0), (0, 0, 11, 1.0, 0.0), (0, 0, 13, 0.9, -0.5)],
         exhaust=[(0, 0, -1, 1.0, 0.0)], curves=[1, 4, 3, 2], pattern=1),
    dict(model="ZDP", cls="VRectDiffusorCircBox", dg=184, pg=1912, kind=2, shape="diffuser", zeta=4.8, level=22,
         box=True, variants=["Square diffuser with plenum box"], sizes=[160, 200, 250, 315, 400],
         supply=[(0, 1, -1, 1.0, 0.0), (0, 2, -1, 1.1, 1.0), (0, 5, -1, 1.25, 2.0)],
         exhaust=[(0, 1, -1, 1.0, 0.0), (0, 5, -1, 1.2, 1.5)], exhaust_pg=1913, curves=[1, 4, 3, 2], pattern=2),
    dict(model="ZDS", cls="VRectDiffusorCircSide", dg=185, pg=103, kind=3, shape="diffuser", zeta=5.0, level=23,
         box=True, variants=["Side connected"], sizes=[200, 250, 315],
         supply=[(0, 0, 8, 1.1, 1.0), (0, 0, 10, 1.0, 0.0)], exhaust=[(0, 0, 0, 1.0, 0.0)],
         curves=[1, 4, 3, 2], pattern=3),
    dict(model="ZGB", cls="VGrillCircBoxBack", dg=186, pg=2116, kind=1, shape="grille", zeta=2.5, level=24,
         box=True, variants=["Grille, rear connection"], grille=True,
         sizes=[("300x150", 160), ("400x200", 200), ("500x250", 250), ("600x300", 315)],
         supply=[(0, 0, 1, 1.0, 0.0), (0, 0, 2, 1.15, 1.0), (0, 0, 3, 1.35, 2.0)],
         exhaust=[(0, 0, 1, 1.0, 0.0)], curves=[1, 4, 3, 2], pattern=5),
    dict(model="ZGS", cls="VGrillCircBoxSide", dg=186, pg=800, kind=2, shape="grille", zeta=2.8, level=24,
         box=True, variants=["Grille, side connection"], grille=True,
         sizes=[("400x200", 200), ("500x250", 250), ("600x300", 315)],
         supply=[(0, 0, 1, 1.0, 0.0), (0, 0, 2, 1.15, 1.0), (0, 0, 3, 1.35, 2.0)],
         exhaust=[(0, 0, 0, 1.0, 0.0)], curves=[1, 3, 2], pattern=5),
    dict(model="ZGT", cls="VGrillCircBoxTop", dg=186, pg=801, kind=3, shape="grille", zeta=2.6, level=23,
         box=True, variants=["Grille, top connection"], grille=True,
         sizes=[("400x200", 200), ("500x250", 250), ("600x300", 315)],
         supply=[(0, 0, 1, 1.0, 0.0), (0, 0, 3, 1.35, 2.0)], exhaust=[(0, 0, 1, 1.0, 0.0)],
         curves=[1, 4, 3, 2], pattern=5),
    dict(model="ZLI", cls="VLowImpulsCirc", dg=188, pg=791, kind=1, shape="lowimpulse", zeta=1.6, level=16,
         box=False, variants=["Floor standing, cylindrical"], sizes=[160, 200, 250, 315],
         supply=NO_OPTION, exhaust=None, curves=[1, 3], pattern=6),
    dict(model="ZLR", cls="VLowImpulsRect", dg=188, pg=2120, kind=2, shape="lowimpulse", zeta=1.8, level=16,
         box=False, variants=["Wall mounted, rectangular"], sizes=[160, 200, 250],
         supply=NO_OPTION, exhaust=None, curves=[1, 4, 3], pattern=6),
    dict(model="ZLK", cls="VLowImpulsCornerCirc", dg=188, pg=792, kind=3, shape="lowimpulse", zeta=1.7, level=16,
         box=False, variants=["Corner unit"], sizes=[160, 200, 250],
         supply=NO_OPTION, exhaust=None, curves=[1, 3], pattern=6),
    dict(model="ZLH", cls="VLowImpulsHalfCircTop", dg=189, pg=2292, kind=1, shape="lowimpulse", zeta=1.9,
         level=17, box=False, variants=["Half-round, top connection"], sizes=[200, 250, 315],
         supply=[(0, 0, 12, 1.1, 0.5), (0, 0, 14, 1.0, 0.0)], exhaust=None, curves=[1], pattern=7),
    dict(model="ZLX", cls="VLowImpulsBoxCirc", dg=189, pg=99, kind=2, shape="lowimpulse", zeta=2.2, level=17,
         box=True, variants=["Box unit"], sizes=[200, 250, 315],
         supply=NO_OPTION, exhaust=None, curves=[1, 4, 3, 2], pattern=7),
    dict(model="ZLU", cls="VLowImpulsBulgeRect", dg=189, pg=101, kind=3, shape="lowimpulse", zeta=2.0, level=17,
         box=False, variants=["Bulged front, wall mounted"], sizes=[200, 250],
         supply=NO_OPTION, exhaust=None, curves=[1, 3, 2], pattern=7),
    dict(model="ZEV", cls="VCircDiffusorCirc", dg=190, pg=2293, kind=2, shape="valve", zeta=5.5, level=23,
         box=False, variants=["Disc valve"], sizes=[100, 125, 160, 200],
         supply=[(0, 0, 15, 1.0, 0.0), (0, 0, 17, 0.8, -1.0)],
         exhaust=[(0, 0, 16, 1.0, 0.0)], curves=[1, 4, 3, 2], pattern=8),
    dict(model="ZEB", cls="VCircDiffusorCirc", dg=190, pg=795, kind=1, shape="valve", zeta=5.0, level=22,
         box=False, variants=["Adjustable valve"], sizes=[100, 125, 160, 200],
         supply=[(7, 0, -1, 1.0, 0.0), (8, 0, -1, 1.1, 0.5), (9, 0, -1, 1.2, 1.0)],
         exhaust=[(5, 0, -1, 1.0, 0.0), (6, 0, -1, 1.15, 1.0), (42, 0, -1, 1.3, 1.5)],
         curves=[1, 4, 3, 2], pattern=8),
]


def terminal_records():
    out = []
    pid = 40001
    for fam in TERMINAL_FAMILIES:
        for variant_index, variant in enumerate(fam["variants"]):
            for size in fam["sizes"]:
                if fam.get("grille"):
                    size_text, neck = size
                else:
                    size_text, neck = None, size
                area = area_circle(neck)
                attenuation = end_reflection(neck)
                if fam["box"]:
                    attenuation = [attenuation[k] + BOX_LINING[k] for k in range(8)]
                sides = [(1, fam["supply"], fam["pg"])]
                if fam["exhaust"] is not None:
                    sides.append((2, fam["exhaust"], fam.get("exhaust_pg", fam["pg"])))
                for side, options, group in sides:
                    for b, d, e, loss, level in options:
                        zeta = fam["zeta"] * loss * (1 + 0.08 * variant_index)
                        lvl = fam["level"] + level + variant_index + (1.0 if side == 2 else 0.0)
                        group_correction = -4 if group in GROUP_MINUS_4 and fam["kind"] != 1 else 0
                        curves = device_curves(area, zeta, lvl, fam["shape"], fam["kind"], fam["curves"],
                                               group_correction)
                        nominal = area * 3.0 * 1000
                        k_open = curves[0]["PressureCoefficient"]
                        name = "%s %s" % (fam["model"], size_text or neck)
                        out.append(product(
                            pid, fam["cls"], fam["model"], name, key=(side, b, 0, d, e),
                            DeviceGroup=fam["dg"],
                            Description="%s %s, %s." % (fam["model"], variant.lower(),
                                                        "supply air" if side == 1 else "exhaust air"),
                            DimensionText=variant,
                            ConnectionSizeText=size_text,
                            FlowPatternId=fam["pattern"],
                            CurveKind=fam["kind"],
                            Attenuation=whole(attenuation),
                            Curves=curves,
                            Measures=[measure(neck)],
                            ProductGroup=group,
                            NominalFlow=round(nominal, 1),
                            NominalPressure=int(round(k_open * nominal ** 2)),
                        ))
                pid += 1
    return out


# ---------------------------------------------------------------------------
# Dampers (Damper.json)

HIGHEST_DAMPER_PRESSURE = 900.0
DAMPER_SHAPE = [2, 3, 2, 0, -3, -7, -12, -18]


def damper_curves(d_mm, settings):
    area = area_circle(d_mm)
    q1 = area * 1.0 * 1000
    curves = []
    for cid, zeta in settings:
        k = zeta * 0.6 / (1e6 * area ** 2)
        # up to 8 m/s, or to 1000 Pa for the closed settings
        q2 = area * min(8.0, math.sqrt(HIGHEST_DAMPER_PRESSURE / (0.6 * zeta))) * 1000
        p1, p2 = k * q1 ** 2, k * q2 ** 2
        curves.append({
            "CurveId": cid,
            "PressureCoefficient": round(k, 8),
            "CurveFlow1": round(q1, 1),
            "CurveFlow2": round(q2, 1),
            "CurvePressure1": round(p1, 2),
            "CurvePressure2": round(p2, 1),
            "PressureFactor": 1.0,
        })
    return curves


def damper_sound_points(curves, noise_offset):
    q_lo = min(c["CurveFlow1"] for c in curves)
    q_hi = max(c["CurveFlow2"] for c in curves)
    p_lo = min(c["CurvePressure1"] for c in curves)
    p_hi = max(c["CurvePressure2"] for c in curves)
    flows = [q_lo * (q_hi / q_lo) ** (i / 4.0) for i in range(5)]
    pressures = [p_lo * (p_hi / p_lo) ** (j / 6.0) for j in range(7)]
    points = []
    pid = 1
    for q in flows:
        for p in pressures:
            total = 10 * lg(q) + 20 * lg(p) - 5 + noise_offset
            # the spectrum moves upward as the pressure (and the jet speed) grows
            tilt = 0.6 * lg(max(p, 1.0))
            spectrum = [max(0.0, total + DAMPER_SHAPE[k] - 6 + tilt * (k - 3.5)) for k in range(8)]
            points.append({"PointId": pid, "PointX": round(q, 1), "PointY": round(p, 2),
                           "PointSpectrum": rounded(spectrum, 1)})
            pid += 1
    return points


DAMPER_FAMILIES = [
    ("ZDR", "VCircDamper", "Circular control damper with single blade.",
     [100, 125, 160, 200, 250, 315, 400, 500, 630],
     [(1, 0.4), (4, 1.6), (3, 6.0), (2, 30.0)], 0.0),
    ("ZDM", "VCircBalancingDamper", "Circular balancing damper with measuring nipples and locking scale.",
     [100, 125, 160, 200, 250, 315],
     [(1, 0.6), (14, 1.4), (11, 3.2), (8, 8.0), (17, 40.0)], 1.0),
    ("ZDT", "VCircShutoffDamper", "Circular shut-off damper with tight-closing blade seal.",
     [100, 160, 200, 250, 315, 400],
     [(1, 0.5), (3, 7.0), (6, 18.0)], 0.5),
]


def damper_records():
    out = []
    pid = 50001
    for model, cls, desc, sizes, settings, offset in DAMPER_FAMILIES:
        for d in sizes:
            curves = damper_curves(d, settings)
            nominal = area_circle(d) * 4.0 * 1000
            out.append(product(
                pid, cls, model, "%s %d" % (model, d), key=(0, 0, -1, -1, -1),
                Description=desc,
                Price=int(round(30 + 0.35 * d)),
                Curves=curves,
                SoundPoints=damper_sound_points(curves, offset),
                Measures=[measure(d, length=max(150, d // 2 + 100))],
                NominalFlow=round(nominal, 1),
                NominalPressure=int(round(curves[0]["PressureCoefficient"] * nominal ** 2)),
            ))
            pid += 1
    return out


# ---------------------------------------------------------------------------
# Roof hoods (Hood.json)

HOOD_FAMILIES = [
    # model, class, device group, sides, variants, sizes, loss, noise level at 5 m/s, slope
    ("ZHR", "VCircRoofTop", 240, [1, 2], ["With bird screen", "With bird screen and rain cap"],
     [200, 250, 315, 400, 500, 630, 800], 1.8, [42, 40, 38, 35, 31, 27, 22, 16], 55.0,
     "Circular roof hood for intake or outlet."),
    ("ZHJ", "VCircJetRoofTop", 404, [1], ["Jet outlet"], [200, 250, 315, 400, 500, 630], 1.2,
     [44, 43, 41, 38, 35, 31, 26, 20], 58.0, "Roof jet cap for exhaust air, throws the air upward."),
    ("ZHT", "VCircRoofTransition", 240, [2], ["Roof transition"], [315], 0.8,
     [36, 34, 31, 28, 24, 20, 15, 10], 55.0, "Roof transition piece for intake ducts."),
]


HOOD_LOWEST_VELOCITY = 2.0
HOOD_HIGHEST_VELOCITY = 8.0


def hood_records():
    out = []
    pid = 60001
    for model, cls, dg, sides, variants, sizes, zeta, noise5, slope, desc in HOOD_FAMILIES:
        for vi, variant in enumerate(variants):
            for d in sizes:
                area = area_circle(d)
                # Lw = lg v * b + a + 10 lg A; noise5 is the level at 5 m/s through 0.1 m2
                intercept = [noise5[k] + vi - slope * lg(5.0) - 10 * lg(0.1) for k in range(8)]
                z = zeta * (1 + 0.25 * vi)
                # The range runs up to 8 m/s, from 2 m/s or from where the
                # quietest band reaches the measurement floor.
                quietest = min(intercept) + 10 * lg(area)
                v_lo = max(HOOD_LOWEST_VELOCITY, 10 ** ((MEASUREMENT_FLOOR - quietest) / slope))
                v_lo = math.ceil(v_lo * 10) / 10.0
                q_lo, q_hi = area * v_lo * 1000, area * HOOD_HIGHEST_VELOCITY * 1000
                curve = {
                    "CurveId": 1,
                    "PressureCoefficient": round(z, 3),
                    "TotalIntercept": round(intercept[3] + 3, 2),
                    "TotalSlope": slope,
                    "CurveFlow1": round(q_lo, 1),
                    "CurveFlow2": round(q_hi, 1),
                    "CurvePressure1": round(z * 0.6 * v_lo ** 2, 2),
                    "CurvePressure2": round(z * 0.6 * HOOD_HIGHEST_VELOCITY ** 2, 2),
                    "PressureFactor": 1.0,
                    "BandIntercept": rounded(intercept, 2),
                    "BandSlope": [slope] * 8,
                }
                for side in sides:
                    out.append(product(
                        pid, cls, model, "%s %d" % (model, d), key=(side, 0, 0, 0, -1),
                        DeviceGroup=dg,
                        Description=desc,
                        DimensionText=variant,
                        ConnectionSizeText=str(d),
                        Curves=[curve],
                        Measures=[measure(d, outer=int(d * 1.8))],
                        NominalFlow=round(area * 4.0 * 1000, 1),
                        NominalPressure=int(round(z * 0.6 * 16)),
                    ))
                pid += 1
    return out


# ---------------------------------------------------------------------------
# Output


def format_number(v):
    if isinstance(v, bool):
        raise TypeError("no booleans in library records")
    if isinstance(v, int):
        return str(v)
    if v == int(v) and abs(v) < 1e15:
        return str(int(v))
    return repr(round(v, 8))


def to_json(value, indent=0):
    pad = "  " * (indent + 1)
    end = "  " * indent
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k), to_json(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) for v in value):
            return "[" + ", ".join(format_number(v) for v in value) + "]"
        return "[\n" + ",\n".join(pad + to_json(v, indent + 1) for v in value) + "\n" + end + "]"
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    return format_number(value)


def key_of(rec):
    return ":".join(str(rec[k]) for k in ("ProductId", "KeyPartA", "KeyPartB", "KeyPartC", "KeyPartD", "KeyPartE"))


def write_library(name, records):
    keys = [key_of(r) for r in records]
    duplicates = sorted({k for k in keys if keys.count(k) > 1})
    if duplicates:
        raise SystemExit("%s: duplicate product keys %s" % (name, ", ".join(duplicates)))
    path = os.path.join(HERE, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(to_json({"records": records}))
        f.write("\n")
    print("%s: %d records" % (name, len(records)))


# ---------------------------------------------------------------------------
# Orientation values, computed as the program does (--check)


def rect_attenuation(rec, t, s, length, n=2, side=False):
    rows = rec["CalcData"]["RectModel"]
    lref = rec["CalcData"]["ReferenceLength"]
    calclength = length - rec.get("LengthDeduction", 0)
    K, a, b, c, L0, A0, g, m, i = rows[:9]
    F = (n + 2.0) / n if side else 1.0
    out = []
    for k in range(8):
        aref = K[k] * F ** c[k] * t ** a[k] * s ** b[k]
        if s < g[k]:
            aref = s * m[k] + i[k]
        if aref >= 1000:
            aref = K[k] * F ** c[k] * t ** a[k] * g[k] ** b[k]
        value = aref + (aref - A0[k]) / (lref - L0[k]) * (calclength - lref)
        out.append(round(min(value, 60.0)))
    return out


AVAILABILITY_KINDS = {
    "rectangular straight": {"VRectSilencer", "VRectOffsetSilencer", "VRectLowBuildSilencer"},
    "rectangular bend": {"VRectBendSilencer"},
    "circular straight": {"VCircSilencer", "VRectCircSilencer"},
    "circular bend": {"VCircBendSilencer"},
}


def check():
    problems = []

    def expect(label, got, wanted, tolerance=1):
        print("%s: %s" % (label, got))
        if any(abs(g - w) > tolerance for g, w in zip(got, wanted)):
            problems.append("%s: %s, expected about %s" % (label, got, wanted))

    silencers = silencer_records()
    by_name = {r["ProductName"]: r for r in silencers}
    by_id = {}
    for r in silencers:
        by_id.setdefault(r["ProductId"], r)

    rec = by_name["ZRG 315-1200"]
    expect("ZRG 315-1200 attenuation", rec["Attenuation"], CIRC_ANCHOR, 0.3)
    print("ZRD 250-900 attenuation:", by_name["ZRD 250-900"]["Attenuation"])
    print("ZRT 250-900 attenuation:", by_name["ZRT 250-900"]["Attenuation"])
    rec = by_name["ZRD 250-900"]
    slope, intercept = rec["CalcData"]["GenerationRows"][4:6]
    area = area_circle(250)
    print("ZRD 250-900 flow noise at 10 m/s:",
          whole(slope[k] + intercept[k] + (10 * lg(area) if k >= 5 else 0) for k in range(8)))
    print("ZRD 250-900 pressure: %.0f l/s %.1f Pa, %.0f l/s %.1f Pa"
          % (rec["FlowPoint1"], rec["PressurePoint1"], rec["FlowPoint2"], rec["PressurePoint2"]))

    base = by_id[18166]
    expect("ZBA 200/100 1500 attenuation", rect_attenuation(base, 200, 100, 1500), RECT_ANCHOR)
    print("ZBA 100/100 1200 attenuation:", rect_attenuation(base, 100, 100, 1200))
    print("ZBA 100/50 1000 attenuation:", rect_attenuation(base, 100, 50, 1000))
    print("ZBA 300/200 2000 attenuation:", rect_attenuation(base, 300, 200, 2000))
    gr = base["CalcData"]["GenerationRows"]
    print("ZBA supply flow noise at 10 m/s, 1 m2:", whole(gr[0][k] + gr[1][k] for k in range(8)))

    sized = by_id[111935]["CalcData"]
    a, b, w = sized["SizedAttenuationRows"]
    for c in (50, 100, 200):
        d, sl = 1.5, sized["AttenuationLengthOffset"]
        att = [c ** b[k] * a[k] * d + 1 for k in range(4)]
        att.append(math.exp(b[4] * c) * (d - sl) * a[4])
        att += [(d - sl) ** w[k] * a[k] * math.exp(b[k] * c) for k in range(5, 8)]
        att = whole(min(x, 50) for x in att)
        if c == 100:
            expect("ZSA gap 100, 1.5 m attenuation", att, SIZED_ANCHOR)
        else:
            print("ZSA gap %d, 1.5 m attenuation: %s" % (c, att))
        R = (c + 200.0) / c
        zeta = c ** sized["FrictionExponent"] * sized["FrictionFactor"] * (d - sized["FrictionLengthOffset"]) + \
            R * R * sized["InletQuadratic"] + R * sized["InletLinear"] + sized["InletConstant"]
        v = c * 20.0 / (c + 200) * 0.5  # half the 20 m/s gap limit
        print("   loss coefficient %.2f, at %.1f m/s face velocity %.0f Pa" % (zeta, v, 0.6 * v * v * zeta))

    rows = by_id[112481]["CalcData"]["DuctRows"]
    for d in (112, 250, 400):
        for length in (1000, 2000):
            variant = 0 if d <= 250 else 1
            print("ZLD inner %d, %d mm:" % (d, length), whole(sized_circ_attenuation(rows[variant], d, length)))

    bend = by_id[32101]["CalcData"]["RectModel"]
    expect("ZKB 200/100, 600 wide, 300 mm bend term",
           whole(bend[0][k] * 200 ** bend[1][k] * 100 ** bend[2][k] * 600 ** bend[9][k] for k in range(8)),
           BEND_ANCHOR)

    dev = terminal_records()[0]
    q = dev["NominalFlow"]
    for c in dev["Curves"]:
        lwa = c["TotalIntercept"] + c["TotalSlope"] * lg(q)
        print("%s at %.0f l/s, curve %d: %.1f Pa, LwA %.1f dB" % (dev["ProductName"], q, c["CurveId"],
                                                                  c["PressureCoefficient"] * q * q, lwa))
    damper = damper_records()[3]
    print("%s curves:" % damper["ProductName"],
          ", ".join("%d: %.1f-%.0f Pa" % (c["CurveId"], c["CurvePressure1"], c["CurvePressure2"])
                    for c in damper["Curves"]))
    hood = hood_records()[2]
    c = hood["Curves"][0]
    area = area_circle(int(hood["ConnectionSizeText"]))
    v = 400 / 1000.0 / area
    print("%s at 400 l/s: %.2f m/s, %.0f Pa, Lw" % (hood["ProductName"], v, v * v * 0.6 * c["PressureCoefficient"]),
          whole(lg(v) * c["BandSlope"][k] + c["BandIntercept"][k] + 10 * lg(area) for k in range(8)))

    # Flow noise stays above 0 dB where the program is asked for it: circular
    # silencers at 5 m/s, devices and hoods at the low end of their curves.
    for r in silencers:
        if r["ClassName"] not in ("VCircSilencer", "VCircBendSilencer", "VRectCircSilencer") or not r.get("Measures"):
            continue
        d = r["Measures"][0]["ConnectionSizes"][0]
        slope, intercept = r["CalcData"]["GenerationRows"][4:6]
        area_term = r["ClassName"] != "VCircBendSilencer"
        lowest = min(slope[k] * lg(5.0) + intercept[k] + (10 * lg(area_circle(d)) if area_term and k >= 5 else 0)
                     for k in range(8))
        if lowest < 0.5:
            problems.append("%s: flow noise %.1f dB at 5 m/s" % (r["ProductName"], lowest))
    for r in terminal_records():
        correction = -4 if r["ProductGroup"] in GROUP_MINUS_4 and r["CurveKind"] != 1 else 0
        for c in r["Curves"]:
            lowest = min(device_band_levels(c, r["CurveKind"], c["CurveFlow1"], correction))
            if lowest < 0.5:
                problems.append("%s curve %d: %.1f dB at %.1f l/s" % (r["ProductName"], c["CurveId"], lowest,
                                                                       c["CurveFlow1"]))
    for r in hood_records():
        c = r["Curves"][0]
        area = area_circle(int(r["ConnectionSizeText"]))
        v = c["CurveFlow1"] / 1000.0 / area
        lowest = min(lg(v) * c["BandSlope"][k] + c["BandIntercept"][k] + 10 * lg(area) for k in range(8))
        if lowest < 0.5:
            problems.append("%s: %.1f dB at %.1f m/s" % (r["ProductName"], lowest, v))
    print("Flow noise at the low end of every product's range checked")

    # The sixteen availability flags compare "Safe", "Transfer" and "yes" exactly.
    for kind, classes in AVAILABILITY_KINDS.items():
        members = [r for r in silencers if r["ClassName"] in classes]
        for field, value in (("ClassName", None), ("ConnectionVariant", "Safe"),
                             ("ConnectionVariant", "Transfer"), ("LengthOption", "yes")):
            if not any(value is None or r.get(field) == value for r in members):
                problems.append("%s: no product with %s %s" % (kind, field, value or "present"))

    for name, records in (("Silencer", silencers), ("KLIMOR", terminal_records()),
                          ("Damper", damper_records()), ("Hood", hood_records())):
        keys = [key_of(r) for r in records]
        if len(set(keys)) != len(keys):
            problems.append("%s: repeated product keys" % name)

    for p in problems:
        print("FAILED: " + p, file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--check":
        return check()
    if len(argv) > 1:
        print("usage: generate.py [--check]", file=sys.stderr)
        return 2
    write_library("Silencer.json", silencer_records())
    write_library("KLIMOR.json", terminal_records())
    write_library("Damper.json", damper_records())
    write_library("Hood.json", hood_records())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
