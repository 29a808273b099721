-- The suite's tables that the utility reads and writes, for the embedded SQLite database.
-- Run once on an empty database. Statements end with a semicolon at the end of a line.
--
-- Columns follow the program's bindings: 16-bit integers smallint, 32-bit integers integer,
-- fixed texts char(n), variable texts varchar(n), decimals numeric(p,s), dates date (stored
-- as 'yyyy-mm-dd' texts). Every column is NOT NULL, as the suite keeps them. The columns that
-- the program fills only with constants default to those same constants (0, '' and the
-- 1753-01-01 "no date"), so a hand-written row needs only the columns it cares about.
--
-- Foreign keys: stock rows and stock-card movements must name a product of the catalogue.
-- There is deliberately no key from MEST to MDEP: a duplication into a depot that has no
-- MDEP row (depot 1 of a new establishment, say) must not fail, because the duplication does
-- not create depots. SQLite checks foreign keys only on connections that switch them on.

-- Product catalogue, walked in code order.
CREATE TABLE MPRO (
    mprocod char(15) NOT NULL,
    mpronome char(40) NOT NULL DEFAULT '',
    CONSTRAINT mpro_pk PRIMARY KEY (mprocod)
) WITHOUT ROWID;

-- Establishments.
CREATE TABLE DEST (
    destcod smallint NOT NULL,
    destfan char(30) NOT NULL DEFAULT '',
    destpar51 smallint NOT NULL DEFAULT 0,
    CONSTRAINT dest_pk PRIMARY KEY (destcod)
);

-- Depots of an establishment; mdepAtivo 0 marks an active depot.
CREATE TABLE MDEP (
    destcod smallint NOT NULL,
    mdepcod integer NOT NULL,
    mdepAtivo smallint NOT NULL DEFAULT 0,
    CONSTRAINT mdep_pk PRIMARY KEY (destcod, mdepcod)
);

-- Stock of a product in a depot of an establishment. The key puts the product before the
-- depot so that the per-product read of an establishment's depots is a range of the key.
CREATE TABLE MEST (
    destcod smallint NOT NULL,
    mdepcod integer NOT NULL,
    mprocod char(15) NOT NULL,
    mestqtdis numeric(16,3) NOT NULL DEFAULT 0,
    mestqtmin numeric(16,3) NOT NULL DEFAULT 0,
    mestqtmax numeric(16,3) NOT NULL DEFAULT 0,
    mestqtEtq numeric(10,0) NOT NULL DEFAULT 0,
    mestData date NOT NULL DEFAULT '1753-01-01',
    mestqtres numeric(16,3) NOT NULL DEFAULT 0,
    mestlocal varchar(20) NOT NULL DEFAULT '',
    mestQtpcn numeric(16,3) NOT NULL DEFAULT 0,
    mestXqtinv numeric(16,3) NOT NULL DEFAULT 0,
    mestdtalt date NOT NULL DEFAULT '1753-01-01',
    mestusr smallint NOT NULL DEFAULT 0,
    mestRPL integer NOT NULL DEFAULT 0,
    mestXinv smallint NOT NULL DEFAULT 0,
    mestpar1 numeric(16,3) NOT NULL DEFAULT 0,
    mestpar2 numeric(16,3) NOT NULL DEFAULT 0,
    mestQtEmb numeric(16,3) NOT NULL DEFAULT 0,
    mestpar01 numeric(16,4) NOT NULL DEFAULT 0,
    mestpar02 numeric(16,4) NOT NULL DEFAULT 0,
    mestpar03 numeric(16,4) NOT NULL DEFAULT 0,
    mestMD5 varchar(32) NOT NULL DEFAULT '',
    mestPar80 numeric(16,4) NOT NULL DEFAULT 0,
    mestPar81 numeric(16,4) NOT NULL DEFAULT 0,
    mestPar82 numeric(16,4) NOT NULL DEFAULT 0,
    mestPar83 date NOT NULL DEFAULT '1753-01-01',
    mestPar84 varchar(60) NOT NULL DEFAULT '',
    CONSTRAINT mest_pk PRIMARY KEY (destcod, mprocod, mdepcod),
    CONSTRAINT mest_mpro_fk FOREIGN KEY (mprocod) REFERENCES MPRO (mprocod)
) WITHOUT ROWID;

-- Stock-card movements. A second movement of the same product under the same document,
-- establishment, depot and direction is a duplicate.
CREATE TABLE MKAR (
    mprocod char(15) NOT NULL,
    mkarest smallint NOT NULL,
    mkarsis char(5) NOT NULL,
    mkardoc numeric(12,0) NOT NULL,
    mkarser char(3) NOT NULL,
    mkarclifor integer NOT NULL DEFAULT 0,
    mkarDep integer NOT NULL,
    mkarqtde numeric(16,3) NOT NULL DEFAULT 0,
    mkarDepdes integer NOT NULL DEFAULT 0,
    mkarestdes smallint NOT NULL DEFAULT 0,
    dcccod smallint NOT NULL DEFAULT 0,
    dccdepto smallint NOT NULL DEFAULT 0,
    mkardtlan date NOT NULL DEFAULT '1753-01-01',
    mkardtval date NOT NULL DEFAULT '1753-01-01',
    mkarLote integer NOT NULL DEFAULT 0,
    mkarES char(1) NOT NULL,
    mkartipolan char(1) NOT NULL DEFAULT '',
    mkarcmc numeric(16,4) NOT NULL DEFAULT 0,
    mkarcms numeric(16,4) NOT NULL DEFAULT 0,
    mkarprvcc numeric(16,4) NOT NULL DEFAULT 0,
    mkarprcus numeric(16,4) NOT NULL DEFAULT 0,
    mkarlan05 smallint NOT NULL DEFAULT 0,
    mkarhis1 varchar(120) NOT NULL DEFAULT '',
    mkarhis2 varchar(60) NOT NULL DEFAULT '',
    mkarQtBx numeric(16,3) NOT NULL DEFAULT 0,
    mkarQtpcn numeric(16,3) NOT NULL DEFAULT 0,
    mkarprvccD numeric(16,4) NOT NULL DEFAULT 0,
    mkarmatfun integer NOT NULL DEFAULT 0,
    mkarprcusD numeric(16,4) NOT NULL DEFAULT 0,
    mkarICM numeric(16,4) NOT NULL DEFAULT 0,
    mkarIPI numeric(16,4) NOT NULL DEFAULT 0,
    mkarTan numeric(16,4) NOT NULL DEFAULT 0,
    mkarpar01 numeric(16,4) NOT NULL DEFAULT 0,
    mkarpar02 numeric(16,4) NOT NULL DEFAULT 0,
    mkarpar03 numeric(16,4) NOT NULL DEFAULT 0,
    mkarpar04 numeric(16,4) NOT NULL DEFAULT 0,
    mkarpar05 numeric(16,4) NOT NULL DEFAULT 0,
    mkarNrNF numeric(12,0) NOT NULL DEFAULT 0,
    mkarversao varchar(20) NOT NULL DEFAULT '',
    mkarTransf01 integer NOT NULL DEFAULT 0,
    mkarTransfUsr smallint NOT NULL DEFAULT 0,
    mkarRPL integer NOT NULL DEFAULT 0,
    mkarusr smallint NOT NULL DEFAULT 0,
    mkardtalt date NOT NULL DEFAULT '1753-01-01',
    mkarRPL2 integer NOT NULL DEFAULT 0,
    mkarPar90 numeric(16,4) NOT NULL DEFAULT 0,
    mkarPar91 numeric(16,4) NOT NULL DEFAULT 0,
    mkarPar92 numeric(16,4) NOT NULL DEFAULT 0,
    mkarPar93 numeric(16,4) NOT NULL DEFAULT 0,
    mkarPar94 numeric(16,4) NOT NULL DEFAULT 0,
    mkarPar95 numeric(16,4) NOT NULL DEFAULT 0,
    mkarPar96 numeric(16,4) NOT NULL DEFAULT 0,
    mkarPar97 numeric(16,4) NOT NULL DEFAULT 0,
    mkarPar98 date NOT NULL DEFAULT '1753-01-01',
    mkarPar99 varchar(60) NOT NULL DEFAULT '',
    CONSTRAINT mkar_pk PRIMARY KEY (mprocod, mkarsis, mkardoc, mkarser, mkarest, mkarDep, mkarES),
    CONSTRAINT mkar_mpro_fk FOREIGN KEY (mprocod) REFERENCES MPRO (mprocod)
) WITHOUT ROWID;

-- The stock card of a product in date order.
CREATE INDEX mkar_produto_data ON MKAR (mprocod, mkardtlan);

-- Document serial numbers: the last number issued per establishment and key.
CREATE TABLE DSER (
    dserEst smallint NOT NULL,
    dserpar char(15) NOT NULL,
    dsernome char(60) NOT NULL DEFAULT '',
    dserserial numeric(14,0) NOT NULL DEFAULT 0,
    dserpar1 numeric(10,0) NOT NULL DEFAULT 0,
    dserpar4 char(20) NOT NULL DEFAULT '',
    dserdtalt date NOT NULL DEFAULT '1753-01-01',
    dserusr smallint NOT NULL DEFAULT 0,
    dserpar2 numeric(14,0) NOT NULL DEFAULT 0,
    dserpar3 numeric(14,0) NOT NULL DEFAULT 0,
    dserHis varchar(120) NOT NULL DEFAULT '',
    CONSTRAINT dser_pk PRIMARY KEY (dserEst, dserpar)
);

-- Parameters of the suite, one row per key.
CREATE TABLE GOBJ (
    gobjCod char(15) NOT NULL,
    gobjmodo smallint NOT NULL DEFAULT 0,
    gobjobs2 char(80) NOT NULL DEFAULT '',
    gobjHis2 char(40) NOT NULL DEFAULT '',
    gobjVr1 integer NOT NULL DEFAULT 0,
    gobjdtalt date NOT NULL DEFAULT '1753-01-01',
    gobjusr smallint NOT NULL DEFAULT 0,
    gobjobs varchar(250) NOT NULL DEFAULT '',
    gobjRPL integer NOT NULL DEFAULT 0,
    gobjpar1 numeric(16,4) NOT NULL DEFAULT 0,
    gobjpar2 numeric(16,4) NOT NULL DEFAULT 0,
    gobjpar3 numeric(16,4) NOT NULL DEFAULT 0,
    gobjpar4 varchar(60) NOT NULL DEFAULT '',
    gobjpar5 varchar(60) NOT NULL DEFAULT '',
    gobjHis1 varchar(80) NOT NULL DEFAULT '',
    gobjVr2 smallint NOT NULL DEFAULT 0,
    gobjModulo varchar(20) NOT NULL DEFAULT '',
    gobjKeyVtxa varchar(60) NOT NULL DEFAULT '',
    gobjPar60 numeric(16,4) NOT NULL DEFAULT 0,
    gobjPar61 numeric(16,4) NOT NULL DEFAULT 0,
    gobjPar62 numeric(16,4) NOT NULL DEFAULT 0,
    gobjPar63 numeric(16,4) NOT NULL DEFAULT 0,
    CONSTRAINT gobj_pk PRIMARY KEY (gobjCod)
);

-- Users and their establishments.
CREATE TABLE DUSR (
    dusrcod smallint NOT NULL,
    dusrnome char(20) NOT NULL DEFAULT '',
    dusrEstB smallint NOT NULL DEFAULT 0,
    dusrXestB smallint NOT NULL DEFAULT 0,
    CONSTRAINT dusr_pk PRIMARY KEY (dusrcod)
);

-- Tables whose codes the serial numbers must not repeat. Codes are numeric(12,0) as the
-- checks bind them, establishments smallint, series char(2).

-- Orders.
CREATE TABLE CAPED (
    destcod smallint NOT NULL,
    capcod numeric(12,0) NOT NULL,
    capdtemi date NOT NULL DEFAULT '1753-01-01',
    CONSTRAINT caped_pk PRIMARY KEY (destcod, capcod)
);

-- Clients.
CREATE TABLE DCLI (
    dclicod numeric(12,0) NOT NULL,
    CONSTRAINT dcli_pk PRIMARY KEY (dclicod)
);

-- Suppliers.
CREATE TABLE DFOR (
    dforcod numeric(12,0) NOT NULL,
    CONSTRAINT dfor_pk PRIMARY KEY (dforcod)
);

-- Sales representatives.
CREATE TABLE DREP (
    drepcod numeric(12,0) NOT NULL,
    drepbai varchar(30) NOT NULL DEFAULT '',
    CONSTRAINT drep_pk PRIMARY KEY (drepcod)
);

-- Diary entries.
CREATE TABLE AGENDA (
    agdcod numeric(12,0) NOT NULL,
    CONSTRAINT agenda_pk PRIMARY KEY (agdcod)
);

-- Mailing list, per establishment.
CREATE TABLE MALADIR (
    destcod smallint NOT NULL,
    mdcod numeric(12,0) NOT NULL,
    CONSTRAINT maladir_pk PRIMARY KEY (destcod, mdcod)
);

-- Purchase orders.
CREATE TABLE COC (
    coccod numeric(12,0) NOT NULL,
    coccontato varchar(40) NOT NULL DEFAULT '',
    CONSTRAINT coc_pk PRIMARY KEY (coccod)
);

-- Carriers.
CREATE TABLE DTRA (
    dtracod numeric(12,0) NOT NULL,
    CONSTRAINT dtra_pk PRIMARY KEY (dtracod)
);

-- Bills payable: one title number may exist for several series and suppliers.
CREATE TABLE PTIT (
    ptitcod numeric(12,0) NOT NULL,
    ptitser char(3) NOT NULL DEFAULT '',
    dforcod numeric(12,0) NOT NULL DEFAULT 0,
    CONSTRAINT ptit_pk PRIMARY KEY (ptitcod, ptitser, dforcod)
);

-- Settled invoices: one document number may exist for several series and suppliers.
CREATE TABLE CBXLAN (
    cbxdoc numeric(12,0) NOT NULL,
    cbxser char(3) NOT NULL DEFAULT '',
    cbxfor numeric(12,0) NOT NULL DEFAULT 0,
    CONSTRAINT cbxlan_pk PRIMARY KEY (cbxdoc, cbxser, cbxfor)
);

-- Library: books.
CREATE TABLE EBLIVRO (
    eBLreg numeric(12,0) NOT NULL,
    eBLtitulo varchar(100) NOT NULL DEFAULT '',
    CONSTRAINT eblivro_pk PRIMARY KEY (eBLreg)
);

-- Library: loans; one protocol covers several copies.
CREATE TABLE EBIBMOVIMENTO (
    eBMprot numeric(12,0) NOT NULL,
    eBExemplar integer NOT NULL DEFAULT 0,
    eBMdtRes date NOT NULL DEFAULT '1753-01-01',
    CONSTRAINT ebibmovimento_pk PRIMARY KEY (eBMprot, eBExemplar)
);

-- Teachers.
CREATE TABLE EPRO (
    ePcod numeric(12,0) NOT NULL,
    ePemail varchar(100) NOT NULL DEFAULT '',
    CONSTRAINT epro_pk PRIMARY KEY (ePcod)
);

-- Sales in transit (table numbers).
CREATE TABLE COMMESA (
    comMesa numeric(12,0) NOT NULL,
    CONSTRAINT commesa_pk PRIMARY KEY (comMesa)
);

-- Production lots.
CREATE TABLE PPLANO (
    ppcod numeric(12,0) NOT NULL,
    ppdata date NOT NULL DEFAULT '1753-01-01',
    CONSTRAINT pplano_pk PRIMARY KEY (ppcod)
);

-- Administration fees, per establishment.
CREATE TABLE ADMCHA (
    destcod smallint NOT NULL,
    admch numeric(12,0) NOT NULL,
    admobs varchar(100) NOT NULL DEFAULT '',
    CONSTRAINT admcha_pk PRIMARY KEY (destcod, admch)
);

-- Transport manifests, per company; one number may exist in several series.
CREATE TABLE MDFE (
    dempcod smallint NOT NULL,
    MDFcod numeric(12,0) NOT NULL,
    MDFserie char(3) NOT NULL DEFAULT '',
    MDFcodStatus smallint NOT NULL DEFAULT 0,
    CONSTRAINT mdfe_pk PRIMARY KEY (dempcod, MDFcod, MDFserie)
);

-- Bills receivable.
CREATE TABLE RTIT (
    destcod smallint NOT NULL,
    rtitcod numeric(12,0) NOT NULL,
    rtitser char(2) NOT NULL DEFAULT '',
    rtitdtemi date NOT NULL DEFAULT '1753-01-01',
    CONSTRAINT rtit_pk PRIMARY KEY (destcod, rtitcod, rtitser)
);

-- Instalments of bills receivable.
CREATE TABLE RPAG (
    destcod smallint NOT NULL,
    rpagtit numeric(12,0) NOT NULL,
    rpagser char(2) NOT NULL DEFAULT '',
    rparcod integer NOT NULL DEFAULT 0,
    rpagtipo char(1) NOT NULL DEFAULT '',
    rpagdtemi date NOT NULL DEFAULT '1753-01-01',
    CONSTRAINT rpag_pk PRIMARY KEY (destcod, rpagtit, rpagser, rparcod)
);

-- SQLite has no procedures: the call of GRAVASESSAO becomes an insert into this table, which
-- records the call token and the local time of the call.
CREATE TABLE gravasessao_calls (
    token TEXT NOT NULL,
    called_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))
);
