#!/usr/bin/env python3
"""The national-grid conversion step by step as the program defines it, with its roundings: the
extended (64-bit mantissa) intermediates evaluated by mpmath at 64 bits, every value the
definition rounds to a double rounded to a Python float. Written from the definition, not from
the program's source, so that the program's tests can hold its results to a micrometre.

    python3 tools/national_grid_extended.py 50.0875 14.4213 300 ...   (latitude longitude height)

Prints "x y" per position (repr of the doubles), or "none" where the latitude iteration does not
settle within 100 rounds.
"""
import sys

from mpmath import mp, mpf, sqrt, sin, cos, tan, atan, atan2, pi

mp.prec = 64  # the x87 extended format's mantissa


def ext(text):
    return mpf(text)


def dbl(value):
    return float(value)


def rad(deg):
    return mpf(deg) * (pi / 180)


def deg(r):
    return mpf(r) * (180 / pi)


def arcsine(x):
    # An arctangent of x / sqrt(1 - x^2); the argument is a double, one that rounding carried
    # past 1 (or -1) taken as 1 (or -1).
    x = mpf(min(1.0, max(-1.0, dbl(x))))
    return atan2(x, sqrt(1 - x * x))


def grid(lat, lon, h):
    phi, lam, h = dbl(rad(ext(lat))), dbl(rad(ext(lon))), mpf(float(h))
    a, b = ext('6378137'), ext('6356752.31425')
    e = dbl(sqrt(1 - b * b / (a * a)))
    e2 = mpf(e) * mpf(e)
    n = dbl(ext('6378137') / sqrt(1 - e2 * sin(phi) ** 2))
    x = dbl((n + h) * cos(phi) * cos(lam))
    y = dbl((n + h) * cos(phi) * sin(lam))
    z = dbl(((1 - e2) * n + h) * sin(phi))
    s, rz, ry, rx = ext('0.99999261'), ext('2.495151863188e-5'), ext('3.8299999998721e-6'), ext('3.1619999999999e-5')
    xb = dbl(s * (x + rz * y - ry * z) - ext('574.4'))
    yb = dbl(s * (y - rz * x + rx * z) - ext('119.4'))
    zb = dbl(s * (ry * x - rx * y + z) - ext('421.6'))
    p = dbl(sqrt(mpf(xb) ** 2 + mpf(yb) ** 2))
    lam_b = dbl(2 * deg(atan(mpf(yb) / (mpf(xb) + p))))
    k = ext('0.99665722681815124026')
    e2b = mpf(dbl(1 - k * k))
    t = zb / ((1 - e2b) * p)
    for _ in range(100):
        t_new = zb / (p - ext('6377397.15508') * e2b / sqrt(1 + (1 - e2b) * t * t))
        if abs(t_new - t) <= ext('1e-16'):
            break
        t = t_new
    else:
        return None
    d = mpf(dbl(deg(atan(t_new)) - ext('49.5')))
    d2 = mpf(dbl(d * d))
    d3 = mpf(dbl(d2 * d))
    u = mpf(dbl(rad(ext('49.45995729') + ext('0.998585979496') * d + ext('8.650351075e-5') * d2
                    - ext('1.510901e-7') * d3 - ext('1.173673e-8') * d2 * d2 - ext('1.8e-12') * d3 * d2)))
    dv = mpf(dbl(rad(ext('42.5253936805556') - (ext('17.666666667') + lam_b) * ext('1.000597498372'))))
    uk = rad(ext('59.71186025'))
    s_rad = mpf(dbl(arcsine(sin(uk) * sin(u) + cos(uk) * cos(u) * cos(dv))))
    dd = mpf(dbl(deg(arcsine(cos(u) / cos(s_rad) * sin(dv)))))
    s_deg = mpf(dbl(deg(s_rad)))
    n_cone = mpf(dbl(sin(rad(ext('78.5')))))
    rho0 = mpf(dbl(1 / tan(rad(ext('78.5'))) * ext('6380065.54013895')))
    rho = mpf(dbl((tan(rad(ext('84.25'))) / tan(rad(s_deg / 2 + 45))) ** n_cone * rho0))
    eps = mpf(dbl(rad(n_cone * dd)))
    return dbl(rho * cos(eps)), dbl(rho * sin(eps))


def main(args):
    for i in range(0, len(args) - 2, 3):
        result = grid(args[i], args[i + 1], args[i + 2])
        print("none" if result is None else "%r %r" % result)


if __name__ == "__main__":
    main(sys.argv[1:])
