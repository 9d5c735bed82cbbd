// The dashboard's page: asks the server for the figures with the admin key and shows them as
// charts and tables. The key comes from the field or from the address's "#key=..." (which stays in
// the browser), and is kept in this tab's sessionStorage only.
//
// The body's data-state is "loading", "ready" or "error"; data-charts counts the charts drawn and
// data-error holds the last error caught, so a headless browser can tell how the page went.
'use strict';

const keyName = 'heartline-admin-key';
const colours = { pink: '#d6457f', violet: '#7a5bd0', gold: '#d99a21', teal: '#2a9d8f', grey: '#9a8ea0' };
const charts = [];

class PageError extends Error {}

function $(id) { return document.getElementById(id); }

function setState(state, message, kind) {
  document.body.dataset.state = state;
  const status = $('status');
  status.textContent = message || '';
  status.className = kind || '';
}

function noteError(error) {
  document.body.dataset.error = String(error && error.message ? error.message : error);
}

window.addEventListener('error', (event) => noteError(event.message));
window.addEventListener('unhandledrejection', (event) => noteError(event.reason));

function takeKeyFromAddress() {
  const match = /^#key=(.*)$/.exec(window.location.hash);
  if (!match) return;
  sessionStorage.setItem(keyName, decodeURIComponent(match[1]));
  history.replaceState(null, '', window.location.pathname + window.location.search);
}

async function getJson(path, range) {
  const query = new URLSearchParams();
  if (range && range.from) query.set('from', range.from);
  if (range && range.to) query.set('to', range.to);
  const url = '/admin/v1/' + path + (query.toString() ? '?' + query : '');
  const response = await fetch(url, {
    headers: { Authorization: 'Bearer ' + (sessionStorage.getItem(keyName) || '') },
    cache: 'no-store',
  });
  if (response.status === 401) throw new PageError('The admin key is wrong or missing: enter the key the server was started with.');
  if (response.status === 404) throw new PageError('The dashboard is off: start heartline-server with HEARTLINE_ADMIN_KEY set, and open it from an allowed address.');
  if (response.status === 429) throw new PageError('Too many wrong keys: wait a minute, then try again.');
  const body = await response.json().catch(() => ({}));
  if (!response.ok) throw new PageError('The server answered ' + response.status + ': ' + (body.error || 'no reason given'));
  return body;
}

function percent(share) { return share === null || share === undefined ? '–' : (share * 100).toFixed(1) + ' %'; }
function seconds(value) { return value === null || value === undefined ? '–' : value + ' s'; }

function fillTable(id, head, rows) {
  const table = $(id);
  table.replaceChildren();
  const headRow = table.createTHead().insertRow();
  for (const name of head) {
    const cell = document.createElement('th');
    cell.textContent = name;
    headRow.appendChild(cell);
  }
  const body = table.createTBody();
  for (const row of rows) {
    const line = body.insertRow();
    for (const value of row) line.insertCell().textContent = String(value);
  }
}

function draw(id, type, labels, datasets, options) {
  if (typeof Chart === 'undefined') return;
  charts.push(new Chart($(id), {
    type,
    data: { labels, datasets },
    options: Object.assign({ animation: false, maintainAspectRatio: false, responsive: true }, options || {}),
  }));
  document.body.dataset.charts = String(charts.length);
}

function showFunnel(funnel) {
  $('funnel-players').textContent = funnel.players;
  const rows = funnel.steps.map((step) => [step.step_id + ' ' + step.name, step.players, percent(step.share)]);
  rows.push(['first photo', funnel.first_photo.players, percent(funnel.first_photo.share)]);
  fillTable('funnel-table', ['step completed', 'players', 'share'], rows);
  draw('funnel-chart', 'bar', rows.map((row) => row[0]),
    [{ label: 'share of the players who started', backgroundColor: colours.pink,
       data: funnel.steps.map((step) => step.share || 0).concat([funnel.first_photo.share || 0]) }],
    { indexAxis: 'y', scales: { x: { min: 0, max: 1 } } });
}

function showRetention(retention) {
  $('retention-day1').textContent = percent(retention.day_1.share);
  $('retention-day7').textContent = percent(retention.day_7.share);
  fillTable('retention-table', ['day', 'players', 'returned', 'share'],
    retention.curve.map((point) => [point.day, point.players, point.returned, percent(point.share)]));
  draw('retention-chart', 'line', retention.curve.map((point) => 'day ' + point.day),
    [{ label: 'share returning', borderColor: colours.violet, backgroundColor: colours.violet,
       data: retention.curve.map((point) => point.share || 0) }],
    { scales: { y: { min: 0, max: 1 } } });
}

function showLoading(loading) {
  $('loading-median').textContent = seconds(loading.median_seconds);
  $('loading-p90').textContent = seconds(loading.p90_seconds);
  $('loading-count').textContent = loading.loads;
  fillTable('loading-table', ['seconds', 'loads'], loading.histogram.map((bar) => [bar.seconds, bar.loads]));
  draw('loading-chart', 'bar', loading.histogram.map((bar) => bar.seconds + ' s'),
    [{ label: 'loads', backgroundColor: colours.teal, data: loading.histogram.map((bar) => bar.loads) }]);
}

function showEconomy(economy) {
  const days = economy.days;
  const labels = days.map((day) => day.day);
  const earned = (day, type) => day.earned[type] || 0;
  fillTable('economy-table',
    ['day', 'spins', 'money earned', 'money spent', 'crystals earned', 'crystals spent', 'energy earned'],
    days.map((day) => [day.day, day.spins, earned(day, 'Money'), day.spent.Money, earned(day, 'Crystals'),
                       day.spent.Crystals, earned(day, 'Energy')]));
  draw('spins-chart', 'bar', labels,
    [{ label: 'spins', backgroundColor: colours.gold, data: days.map((day) => day.spins) }]);
  for (const [chart, type, colour] of [['money-chart', 'Money', colours.teal], ['crystals-chart', 'Crystals', colours.violet]]) {
    draw(chart, 'line', labels, [
      { label: 'earned', borderColor: colour, backgroundColor: colour, data: days.map((day) => earned(day, type)) },
      { label: 'spent', borderColor: colours.pink, backgroundColor: colours.pink, data: days.map((day) => day.spent[type]) },
    ]);
  }
}

function showClaims(claims) {
  for (const [name, list, colour] of [['bank', claims.bank_items, colours.gold], ['offers', claims.offers, colours.pink]]) {
    fillTable(name + '-table', [name === 'bank' ? 'bank item' : 'offer', 'claims'], list.map((claim) => [claim.id, claim.claims]));
    draw(name + '-chart', 'bar', list.map((claim) => claim.id),
      [{ label: 'claims', backgroundColor: colour, data: list.map((claim) => claim.claims) }]);
  }
}

async function show(range) {
  setState('loading', 'Loading…', 'note');
  while (charts.length) charts.pop().destroy();
  document.body.dataset.charts = '0';
  try {
    const days = await getJson('days');
    if (days.first === null) {
      $('figures').hidden = true;
      setState('ready', 'No analytics events are stored yet.', 'note');
      return;
    }
    if (!range) range = { from: days.first, to: days.last };
    $('from').value = range.from;
    $('to').value = range.to;
    const [funnel, retention, loading, economy, claims] = await Promise.all(
      ['funnel', 'retention', 'loading', 'economy', 'claims'].map((path) => getJson(path, range)));
    $('figures').hidden = false;
    $('charts-note').hidden = typeof Chart !== 'undefined';
    showFunnel(funnel);
    showRetention(retention);
    showLoading(loading);
    showEconomy(economy);
    showClaims(claims);
    setState('ready', funnel.players === 0 && economy.days.every((day) => day.spins === 0)
      ? 'No events in ' + range.from + ' to ' + range.to + '.' : '', 'note');
  } catch (error) {
    $('figures').hidden = true;
    if (!(error instanceof PageError)) noteError(error);
    setState('error', error.message, 'error');
  }
}

$('keyForm').addEventListener('submit', (event) => {
  event.preventDefault();
  sessionStorage.setItem(keyName, $('key').value);
  $('key').value = '';
  show();
});
$('rangeForm').addEventListener('submit', (event) => {
  event.preventDefault();
  show({ from: $('from').value, to: $('to').value });
});

takeKeyFromAddress();
if (sessionStorage.getItem(keyName)) {
  show();
} else {
  setState('error', 'Enter the admin key to see the figures.', 'note');
}
