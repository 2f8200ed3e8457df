// Per-field decimals of card records: every field goes through a one-field layout of the
// engine, parsed once, so the digits and rounding are the engine's own.
#include "cardfit.hpp"

#include <cmath>
#include <stdexcept>

namespace talwen {
namespace {

constexpr int kMaxWidth = 16;
constexpr int kMaxText = 80;

// (Iw), (Fw.d) and (Aw) for every width a card uses.
struct FieldLayouts {
  std::vector<Layout> integer, real, text;
  FieldLayouts() {
    for (int w = 1; w <= kMaxWidth; ++w) {
      integer.emplace_back("(I" + std::to_string(w) + ")");
      // d < w only; the places of d >= w hold (Fw.0), never asked for.
      for (int d = 0; d < kMaxWidth; ++d)
        real.emplace_back("(F" + std::to_string(w) + "." + std::to_string(d < w ? d : 0) + ")");
    }
    text.emplace_back("(A)");  // the value's own length
    for (int w = 1; w <= kMaxText; ++w) text.emplace_back("(A" + std::to_string(w) + ")");
  }
  const Layout& I(int w) const { return integer.at(static_cast<std::size_t>(w - 1)); }
  const Layout& F(int w, int d) const {
    return real.at(static_cast<std::size_t>((w - 1) * kMaxWidth + d));
  }
  const Layout& A(int w) const { return text.at(static_cast<std::size_t>(w)); }
};

const FieldLayouts& fields() {
  static const FieldLayouts kFields;
  return kFields;
}

std::string one_field(const Layout& layout, Value value) {
  Records r = format(layout, {value});
  return r.lines.empty() ? std::string() : r.lines.front();
}

bool stars(const std::string& field) { return field.find('*') != std::string::npos; }

// True when the field's text reads back as the value itself.
bool holds(const std::string& field, int w, int d, float value) {
  float back = 0.0f;
  if (scan(fields().F(w, d), field, {&back}) != ReadStatus::ok) return false;
  return back == value ||
         std::fabs(back - value) <= std::ldexp(std::fmax(1.0f, std::fabs(value)), -20);
}

// One Fw.d field under the rule; false when it holds no number: asterisks, or the text of
// a value that is not finite.
bool real_field(float value, int w, int d, Decimals rule, std::string& out) {
  // Fitted, the whole number without the point is one that HEC-1 reads as such.
  if (rule == Decimals::fit) return append_fitted_real(out, value, w, d);
  const FieldLayouts& f = fields();
  std::string field = one_field(f.F(w, d), value);
  if (stars(field) || !std::isfinite(value)) {
    out += field;
    return false;
  }
  // More decimals while they fit, up to the first that holds the value.
  for (int more = d + 1; more < w && !holds(field, w, d, value); ++more) {
    std::string wider = one_field(f.F(w, more), value);
    if (stars(wider)) break;
    field = std::move(wider);
    d = more;
  }
  out += field;
  return true;
}

}  // namespace

bool format_card(const Layout& layout, std::span<const Value> values, Decimals rule,
                 std::vector<std::string>& records) {
  using Kind = Descriptor::Kind;
  const FieldLayouts& f = fields();
  records.clear();
  bool all_fit = true;
  std::size_t next = 0;
  do {
    std::string record;
    for (const Descriptor& d : layout.items()) {
      if (d.kind == Kind::literal) {
        record += d.text;
        continue;
      }
      if (d.kind == Kind::blanks) {
        record.append(static_cast<std::size_t>(d.width), ' ');
        continue;
      }
      if (d.kind != Kind::integer && d.kind != Kind::real && d.kind != Kind::text)
        throw std::logic_error("card layout " + std::string(layout.source()) +
                               " has a group or a slash");
      // The record ends at the first field without a value.
      if (next == values.size()) break;
      for (int r = 0; r < d.repeat && next < values.size(); ++r) {
        const Value& v = values[next++];
        if (d.kind == Kind::real) {
          all_fit = real_field(std::get<float>(v), d.width, d.digits, rule, record) && all_fit;
        } else if (d.kind == Kind::integer) {
          std::string field = one_field(f.I(d.width), v);
          all_fit = !stars(field) && all_fit;
          record += field;
        } else {
          record += one_field(f.A(d.width), v);
        }
      }
    }
    records.push_back(std::move(record));
  } while (next < values.size());
  return all_fit;
}

void write_card(UnitTable& units, std::int32_t unit, const Layout& layout,
                std::span<const Value> values, Decimals rule, std::source_location where) {
  std::vector<std::string> records;
  const bool fits = format_card(layout, values, rule, records);
  if (!all_finite(values) || (rule == Decimals::fit && !fits))
    throw ValueOutOfRange(unit, records.empty() ? std::string() : records.front().substr(0, 2));
  for (const std::string& r : records) units.write(unit, r, where);
}

void write_fitted(UnitTable& units, std::int32_t unit, const Layout& layout,
                  std::span<const Value> values, std::source_location where) {
  write_card(units, unit, layout, values, Decimals::fit, where);
}

void write_fitted(UnitTable& units, std::int32_t unit, const Layout& layout,
                  std::initializer_list<Value> values, std::source_location where) {
  write_fitted(units, unit, layout, std::span<const Value>(values.begin(), values.size()), where);
}

}  // namespace talwen
