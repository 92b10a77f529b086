-- The back office's tables as the till reads and writes them: master data and its change log
-- (read by the receive and the update), sales (inserted by the upload).
-- Money, quantities and rates are numeric(18,4); codes and names are character columns.

create table cs_ma005 (
    id        int primary key,
    类别代码  nvarchar(10) not null,
    大类代码  nvarchar(10),
    大类名称  nvarchar(50),
    中类代码  nvarchar(10),
    中类名称  nvarchar(50),
    小类代码  nvarchar(10),
    小类名称  nvarchar(50),
    类别名称  nvarchar(50)
);

create table tl_500 (
    编码    nvarchar(20) primary key,
    名称    nvarchar(100) not null,
    类别    nvarchar(20),
    大杯价  numeric(18,4),
    中杯价  numeric(18,4),
    小杯价  numeric(18,4)
);

create table tl_poslogin (
    useid    nvarchar(10) primary key,
    usename  nvarchar(50),
    usepass  nvarchar(50),
    adder    nvarchar(100),
    tel      nvarchar(30),
    f2 nvarchar(50), f3 nvarchar(50), f4 nvarchar(50), f5 nvarchar(50), f6 nvarchar(50), f7 nvarchar(50),
    f8 nvarchar(50), f9 nvarchar(50), f10 nvarchar(50), f11 nvarchar(50), f12 nvarchar(50)
);

create table tl_101 (编码 nvarchar(10) primary key, 杯量 nvarchar(20));
create table tl_102 (编码 nvarchar(10) primary key, 加工温度 nvarchar(20));
create table tl_103 (编码 nvarchar(10) primary key, 糖量 nvarchar(20));
create table tl_104 (编码 nvarchar(10) primary key, 加冰度 nvarchar(20));
create table tl_108 (编码 nvarchar(10) primary key, 奶味 nvarchar(20));
create table tl_109 (编码 nvarchar(10) primary key, 加工说明 nvarchar(50));

create table tl_013 (
    编码      nvarchar(10) primary key,
    加料名称  nvarchar(50),
    售价      numeric(18,4),
    进价      numeric(18,4),
    数量      numeric(18,4),
    进价合计  numeric(18,4),
    材料编码  nvarchar(20)
);

create table tl_501 (
    id        int primary key,
    编码      nvarchar(20) not null,
    加工状态  nvarchar(20),
    大杯成本  numeric(18,4),
    中杯成本  numeric(18,4),
    小杯成本  numeric(18,4)
);

create table tl_105 (
    编码    nvarchar(10) primary key,
    名称    nvarchar(50),
    打折值  numeric(18,4),
    备注    nvarchar(100),
    标志    nvarchar(10)
);

create table tl_106 (
    编码    nvarchar(10) primary key,
    名称    nvarchar(50),
    销售量  numeric(18,4),
    赠送量  numeric(18,4),
    备注    nvarchar(100)
);

create table tl_503 (
    促销单号      nvarchar(20) primary key,
    促销起始日期  datetime,
    促销终止日期  datetime
);

create table tl_504 (
    促销单号    nvarchar(20) not null references tl_503(促销单号),
    编码        nvarchar(20) not null,
    促销价大杯  numeric(18,4),
    促销价中杯  numeric(18,4),
    促销价小杯  numeric(18,4),
    primary key (促销单号, 编码)
);

-- One row per change to the master data; the till follows it by ascending id.
create table tl_datas (
    id        int identity(1,1) primary key,
    类型      nvarchar(10) not null,
    商品编码  nvarchar(20),
    编码2     nvarchar(20),
    操作      nvarchar(10) not null,
    日期      datetime default getdate()
);

-- Sales, insert only: a ticket sent twice is stored twice.
create table tl_sales (
    状态        nvarchar(2),
    流水号      nvarchar(12) not null,
    编码        nvarchar(13),
    名称        nvarchar(50),
    单位        nvarchar(10),
    单价        numeric(18,4),
    数量        numeric(18,4),
    合计        numeric(18,4),
    进价        numeric(18,4),
    进价合计    numeric(18,4),
    条形码      nvarchar(13),
    优惠        numeric(18,4),
    毛利        numeric(18,4),
    类别代码    nvarchar(10),
    加工备注    nvarchar(100),
    加料备注    nvarchar(100),
    日期        datetime,
    时间        datetime,
    收银机代码  nvarchar(3),
    收银员代码  nvarchar(4),
    优惠卡      nvarchar(10),
    ic卡        nvarchar(10),
    会员卡      nvarchar(10),
    促销标志    nvarchar(4),
    加工状态    nvarchar(20),
    加料进价    numeric(18,4),
    加糖        nvarchar(20),
    加温        nvarchar(20),
    加冰        nvarchar(20),
    加奶味      nvarchar(20),
    加工说明    nvarchar(50)
);
create index tl_sales_流水号 on tl_sales(流水号);

create table tl_sales002 (
    流水号      nvarchar(12) not null,
    日期        datetime,
    时间        datetime,
    应收金额    numeric(18,4),
    已收金额    numeric(18,4),
    应找金额    numeric(18,4),
    收银员代码  nvarchar(4),
    收银机代码  nvarchar(3),
    班次        nvarchar(10)
);
create index tl_sales002_流水号 on tl_sales002(流水号);

create table tl_sales003 (
    流水号      nvarchar(12) not null,
    收款编码    nvarchar(10),
    金额        numeric(18,4),
    日期        datetime,
    收银机代码  nvarchar(3),
    收银员代码  nvarchar(4)
);
create index tl_sales003_流水号 on tl_sales003(流水号);
