#include <tav/least_squares.hpp>

#include <cmath>

namespace {

constexpr double kSmallestDeterminant = 0.001;

/// The sum of (u - mean of u)(v - mean of v), from the plain sums.
double Centred(double sumUV, double sumU, double sumV, int count) { return sumUV - sumU * sumV / count; }

double RootMeanSquare(double sumOfSquares, int count) {
    return count > 0 && sumOfSquares > 0 ? std::sqrt(sumOfSquares / count) : 0;
}

}  // namespace

void LINLSQ::add(double x, double y, int weight) {
    count_ += weight;
    sumX_ += weight * x;
    sumY_ += weight * y;
    sumXX_ += weight * (x * x);
    sumXY_ += weight * (x * y);
    sumYY_ += weight * (y * y);
}

void LINLSQ::add(const LINLSQ& other) {
    count_ += other.count_;
    sumX_ += other.sumX_;
    sumY_ += other.sumY_;
    sumXX_ += other.sumXX_;
    sumXY_ += other.sumXY_;
    sumYY_ += other.sumYY_;
}

double LINLSQ::mean_x() const { return count_ > 0 ? sumX_ / count_ : 0; }

double LINLSQ::m() const {
    if (count_ <= 1) return 0;
    const double spreadX = Centred(sumXX_, sumX_, sumX_, count_);
    return spreadX > 0 ? Centred(sumXY_, sumX_, sumY_, count_) / spreadX : 0;
}

double LINLSQ::c(double m) const { return count_ > 0 ? (sumY_ - m * sumX_) / count_ : 0; }

double LINLSQ::rms(double m, double c) const {
    return RootMeanSquare(m * (2 * (c * sumX_ - sumXY_) + m * sumXX_) + c * (c * count_ - 2 * sumY_) + sumYY_, count_);
}

double LINLSQ::spearman() const {
    if (count_ < 2) return 0;
    const double spreads = Centred(sumXX_, sumX_, sumX_, count_) * Centred(sumYY_, sumY_, sumY_, count_);
    return spreads > 0 ? Centred(sumXY_, sumX_, sumY_, count_) / std::sqrt(spreads) : 1;
}

void PLANELSQ::add(double x, double y, double z, int weight) {
    count_ += weight;
    sumX_ += weight * x;
    sumY_ += weight * y;
    sumZ_ += weight * z;
    sumXX_ += weight * (x * x);
    sumXY_ += weight * (x * y);
    sumYY_ += weight * (y * y);
    sumXZ_ += weight * (x * z);
    sumYZ_ += weight * (y * z);
    sumZZ_ += weight * (z * z);
}

PLANELSQ::Slopes PLANELSQ::Solve() const {
    if (count_ <= 1) return {};
    const double xx = Centred(sumXX_, sumX_, sumX_, count_);
    const double yy = Centred(sumYY_, sumY_, sumY_, count_);
    const double xy = Centred(sumXY_, sumX_, sumY_, count_);
    const double xz = Centred(sumXZ_, sumX_, sumZ_, count_);
    const double yz = Centred(sumYZ_, sumY_, sumZ_, count_);
    const double determinant = xx * yy - xy * xy;
    if (determinant <= 0) return {};
    return {(yy * xz - xy * yz) / determinant, (xx * yz - xy * xz) / determinant};
}

double PLANELSQ::c(double a, double b) const { return count_ > 0 ? (sumZ_ - a * sumX_ - b * sumY_) / count_ : 0; }

double PLANELSQ::rms(double a, double b, double c) const {
    const double squares = sumZZ_ + a * a * sumXX_ + b * b * sumYY_ + c * c * count_;
    const double products = a * b * sumXY_ + a * c * sumX_ + b * c * sumY_ - a * sumXZ_ - b * sumYZ_ - c * sumZ_;
    return RootMeanSquare(squares + 2 * products, count_);
}

CLMS::~CLMS() = default;

void CLMS::Init() {
    sumXX_ = sumX_ = sumXY_ = sumY_ = 0;
    count_ = 0;
    gated_ = false;
}

void CLMS::Init(double slope, double intercept, double tolerance) {
    Init();
    gated_ = true;
    gateSlope_ = slope;
    gateIntercept_ = intercept;
    tolerance_ = tolerance;
}

int CLMS::Accumulate(double x, double y, int sign) {
    if (gated_ && std::abs(x * gateSlope_ + gateIntercept_ - y) > tolerance_) return 0;
    sumXX_ += sign * x * x;
    sumX_ += sign * x;
    sumXY_ += sign * x * y;
    sumY_ += sign * y;
    count_ += sign;
    return 1;
}

int CLMS::Calc(double& slope, double& intercept) const {
    const double determinant = count_ * sumXX_ - sumX_ * sumX_;
    if (std::abs(determinant) < kSmallestDeterminant) {
        slope = intercept = 0;
        return 0;
    }
    slope = (count_ * sumXY_ - sumY_ * sumX_) / determinant;
    intercept = (sumY_ * sumXX_ - sumXY_ * sumX_) / determinant;
    return 1;
}
